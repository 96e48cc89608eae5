#!/usr/bin/env python3
"""Writes the interface prefabs of the disc skins: assets/prefabs/ui/SkinShop.json (the SKINS button
of the main menu, the "new skin" slide-in hint and the shop panel with its tabs, cards, showcase and
action button) and assets/prefabs/ui/GoalLabel.json (the "GOAL" label that follows the level's goal
post). The layout is for the 1080 x 1920 reference canvas; the shop's column keeps that size and is
centred, so it fits landscape screens under the canvas scaler. Edit and re-run this script rather
than the JSON. The skins themselves come from tools/gen_skins.py."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

CENTER = 4  # TextAnchor.MiddleCenter
LEFT = 3    # TextAnchor.MiddleLeft
SIMPLE, SLICED = 0, 1
BOLD, NORMAL = 1, 0
UPPER_CENTER = 1


def rect(size=(0, 0), pos=(0, 0), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "fields": {"AnchorMin": list(amin), "AnchorMax": list(amax or amin),
                                                "Pivot": list(pivot), "SizeDelta": list(size),
                                                "AnchoredPosition": list(pos)}}


def stretch(pad=(0, 0), pos=(0, 0)):
    return rect(size=pad, pos=pos, amin=(0, 0), amax=(1, 1))


def image(sprite, color, kind=SIMPLE, raycast=False, **extra):
    fields = {"Sprite": sprite, "Type": kind, "Color": color, "RaycastTarget": raycast}
    fields.update(extra)
    return {"type": "Image", "fields": fields}


def raw_image(color="#FFFFFF", texture=None):
    fields = {"Color": color, "RaycastTarget": False}
    if texture:
        fields["Texture"] = texture
    return {"type": "RawImage", "fields": fields}


def text(s, size, color="#FFFFFF", style=BOLD, align=CENTER, font=None):
    """A label; `font` names one of the game's faces (ui/DiscGameFonts.h): "Display" for titles and
    buttons, "Clean" for numbers and small print (the default for words that are neither)."""
    fields = {"Text": s, "FontSize": size, "FontStyle": style, "Color": color,
              "Alignment": align, "HorizontalOverflow": 1, "RaycastTarget": False}
    fields = {"Font": font or ("Clean" if not s.isalpha() or style == NORMAL else "Display"), **fields}
    return {"type": "Text", "fields": fields}


def shadow(color, dy):
    return {"type": "Shadow", "fields": {"EffectColor": color, "EffectDistance": [0, dy]}}


def button(calls=None):
    fields = {}
    if calls:
        fields["OnClick"] = calls
    return {"type": "Button", "fields": fields} if fields else {"type": "Button"}


def call(method):
    return {"Target": {"ref": "SkinShop"}, "Component": "CSkinShop", "Method": method}


def obj(name, components, children=None, active=True, rotation=None):
    o = {"name": name}
    if not active:
        o["active"] = False
    if rotation is not None:
        o["rotation"] = rotation
    o["components"] = components
    if children:
        o["children"] = children
    return o


def coin(name, size, pos):
    """The game's coin, the drawn picture the menu and the HUD show (tools/gen_ui_icons.py)."""
    return obj(name, [rect((size, size), pos), image("UI/Coin", "#FFFFFF")])


def chunky_button(name, size, pos, face, base, calls, children, amin=(0.5, 0), pivot=(0.5, 0.5), colors=None):
    """A Face over a darker Base for depth, as every button of the canvas."""
    b = button(calls)
    if colors:
        b.setdefault("fields", {})["Colors"] = colors
    return obj(name, [rect(size, pos, amin=amin, pivot=pivot)], [
        obj("Base", [stretch(pos=(0, -12)), image("RoundedRect", base, SLICED)]),
        obj("Face", [stretch(), image("RoundedRect", face, SLICED, raycast=True), b], children),
    ])


def skins_button():
    return chunky_button("SkinsButton", (440, 140), (0, 112), "#8E5CF7", "#5B2DB8", [call("OpenShop")], [
        obj("Disc", [rect((96, 96), (-132, 2)), raw_image(texture="Skins/Classic")]),
        obj("Label", [rect((260, 110), (46, 2)), text("SKINS", 66), shadow("#3A1A8099", -6)]),
    ])


def new_skin_hint():
    # Anchored to the right edge; its pill runs past the edge so only its left end is rounded.
    return obj("NewSkinHint", [rect((470, 110), (0, -259), amin=(1, 1), pivot=(1, 0.5)), {"type": "CSlideInButton"}], [
        obj("Shadow", [stretch((70, 40), (35, -10)), image("SoftShadow", "#0B1E5B66", SLICED)]),
        obj("Back", [stretch((70, 0), (35, 0)), image("RoundedRect", "#FF9F1C", SLICED, raycast=True),
                     button([call("OpenShopAtHint")])]),
        obj("Glow", [rect((112, 112), (74, 0), amin=(0, 0.5)), image("SoftCircle", "#FFF3C4AA")]),
        obj("Picture", [rect((88, 88), (74, 0), amin=(0, 0.5)), raw_image()]),
        obj("Title", [rect((280, 56), (136, 18), amin=(0, 0.5), pivot=(0, 0.5)), text("NEW SKIN!", 42, align=LEFT, font="Display"),
                      shadow("#B0520099", -4)]),
        obj("Sub", [rect((280, 40), (138, -26), amin=(0, 0.5), pivot=(0, 0.5)),
                    text("You can afford one", 29, "#FFF6E6", NORMAL, LEFT)]),
    ])


def card():
    """One skin of a list: picture, then its name when owned, or a lock and its price when locked."""
    lock = obj("Lock", [rect((84, 84), (78, -18)), image("Circle", "#1B2A6B")], [
        obj("Shackle", [rect((40, 40), (0, 12)), image("Ring", "#FFFFFF")]),
        obj("Body", [rect((48, 36), (0, -10)), image("RoundedRect", "#FFFFFF", SLICED, SliceScale=0.3)]),
        obj("Keyhole", [rect((10, 14), (0, -10)), image("RoundedRect", "#1B2A6B", SLICED, SliceScale=0.1)]),
    ])
    price = obj("Price", [rect((210, 62), (0, -112))], [
        obj("Back", [stretch(), image("RoundedRect", "#EEF2FF", SLICED, SliceScale=0.6)]),
        coin("Coin", 44, (-68, 0)),
        obj("Value", [rect((140, 56), (22, 0)), text("0", 40, "#1B2A6B")]),
    ])
    return obj("Card", [rect((300, 300)), button(),
                        {"type": "CMenuItemButton", "fields": {
                            "ItemImage": {"ref": "SkinShop/Panel/Templates/Card/Picture"},
                            "SelectedImage": {"ref": "SkinShop/Panel/Templates/Card/Selected"},
                            "UnlockedImage": {"ref": "SkinShop/Panel/Templates/Card/Owned"},
                            "LockedImage": {"ref": "SkinShop/Panel/Templates/Card/Locked"}}},
                        {"type": "CSkinCard", "fields": {
                            "NameText": {"ref": "SkinShop/Panel/Templates/Card/Owned/Name"},
                            "PriceText": {"ref": "SkinShop/Panel/Templates/Card/Locked/Price/Value"},
                            "WornBadge": {"ref": "SkinShop/Panel/Templates/Card/Worn"},
                            "AffordableColor": "#1B2A6B", "TooDearColor": "#A3AAC2"}}], [
        obj("Shadow", [stretch((44, 44), (0, -10)), image("SoftShadow", "#0B144066", SLICED)]),
        obj("Back", [stretch(), image("RoundedRect", "#FFFFFF", SLICED, raycast=True)]),
        obj("Selected", [stretch((18, 18)), image("RoundedRectOutline", "#FFC83D", SLICED)], active=False),
        obj("Plate", [rect((220, 220), (0, 30)), image("Circle", "#E8EDFB")]),
        obj("Picture", [rect((200, 200), (0, 30)), raw_image()]),
        obj("Owned", [rect((280, 60), (0, -112))], [
            obj("Name", [stretch(), text("Skin", 40, "#1B2A6B", font="Clean")]),
        ]),
        obj("Locked", [rect((300, 300))], [lock, price], active=False),
        obj("Worn", [rect((70, 70), (120, 122)), image("Circle", "#34C759")], [
            obj("Tick", [rect((44, 44)), image("Checkmark", "#FFFFFF")]),
        ], active=False),
    ])


def tab():
    return obj("Tab", [rect((360, 110)), button(),
                       {"type": "CTabButton", "fields": {
                           "ButtonText": {"ref": "SkinShop/Panel/Templates/Tab/Title"},
                           "DefaultImage": {"ref": "SkinShop/Panel/Templates/Tab/Default"},
                           "SelectedImage": {"ref": "SkinShop/Panel/Templates/Tab/Selected"}}}], [
        obj("Default", [stretch(), image("RoundedRect", "#FFFFFF2E", SLICED, raycast=True)]),
        obj("Selected", [stretch(), image("RoundedRect", "#FFC83D", SLICED, raycast=True)], active=False),
        obj("Title", [stretch(), text("Tab", 48, font="Clean"), shadow("#0B1E5B66", -4)]),
    ])


def skin_list(name):
    path = "SkinShop/Panel/Column/Lists/" + name
    return obj(name, [stretch(), {"type": "RectMask"},
                      {"type": "ScrollRect", "fields": {"Content": {"ref": path + "/Content"},
                                                        "Viewport": {"ref": path}, "Vertical": True,
                                                        "Horizontal": False, "MovementType": 1}},
                      {"type": "CShowcasedScrollview", "fields": {
                          "ViewName": name, "Content": {"ref": path + "/Content"},
                          "ShowcaseImage": {"ref": "SkinShop/Panel/Column/Showcase/Picture"}}}], [
        obj("Content", [rect((0, 0), (0, 0), amin=(0, 1), amax=(1, 1), pivot=(0.5, 1)),
                        {"type": "GridLayoutGroup", "fields": {
                            "Padding": {"Left": 0, "Right": 0, "Top": 24, "Bottom": 24},
                            "ChildAlignment": UPPER_CENTER, "CellSize": [300, 300], "Spacing": [30, 26],
                            "Constraint": 1, "ConstraintCount": 3}},
                        {"type": "ContentSizeFitter", "fields": {"HorizontalFit": 0, "VerticalFit": 2}}]),
    ])


def panel():
    top = (0.5, 1)
    column = obj("Column", [rect((1080, 1920)), {"type": "ClipPlayer", "fields": {
        "ClipAsset": {"resource": "UI/Clips/CardPop"}, "PlayOnEnable": True}}], [
        obj("Title", [rect((520, 130), (-20, -112), amin=top), text("SKINS", 92), shadow("#0B1E5B99", -7)]),
        obj("CloseButton", [rect((120, 120), (100, -112), amin=(0, 1))], [
            obj("Base", [stretch(pos=(0, -8)), image("Circle", "#101A52")]),
            obj("Face", [stretch(), image("Circle", "#3F5BD8", raycast=True), button([call("CloseShop")])], [
                obj("BarA", [rect((62, 14)), image("RoundedRect", "#FFFFFF", SLICED, SliceScale=0.15)],
                    rotation=[0, 0, 45]),
                obj("BarB", [rect((62, 14)), image("RoundedRect", "#FFFFFF", SLICED, SliceScale=0.15)],
                    rotation=[0, 0, -45]),
            ]),
        ]),
        obj("CoinPill", [rect((290, 104), (-36, -112), amin=(1, 1), pivot=(1, 0.5))], [
            obj("Back", [stretch(), image("RoundedRect", "#0F1A4DCC", SLICED)]),
            coin("Coin", 74, (-98, 0)),
            obj("Count", [rect((190, 100), (36, 0)), text("0", 54), shadow("#00000066", -4)]),
        ]),
        obj("Showcase", [rect((560, 560), (0, -480), amin=top)], [
            obj("Halo", [rect((740, 740)), image("SoftCircle", "#8FB4FF66")]),
            obj("Floor", [rect((380, 80), (0, -228)), image("SoftCircle", "#0A103877")]),
            obj("Picture", [rect((420, 420)), raw_image(),
                            {"type": "ClipPlayer", "fields": {"PlayOnEnable": True, "Clip": {
                                "Name": "Turn", "Length": 0, "Wrap": 1, "Curves": [
                                    {"Path": "", "Property": "Rotation.z", "Interpolation": 0,
                                     "Keys": [{"Time": 0, "Value": 0}, {"Time": 24, "Value": -360}]}]}}}]),
        ]),
        obj("Name", [rect((900, 110), (0, -768), amin=top), text("Classic", 80), shadow("#0B1E5B99", -6)]),
        obj("Status", [rect((960, 60), (0, -840), amin=top), text("On your disc", 40, "#FFFFFFD9", NORMAL)]),
        obj("TabRow", [rect((760, 106), (0, -934), amin=top),
                       {"type": "HorizontalLayoutGroup", "fields": {
                           "Spacing": 24, "ChildAlignment": CENTER, "ChildControlWidth": True,
                           "ChildControlHeight": True, "ChildForceExpandWidth": True,
                           "ChildForceExpandHeight": True}}]),
        obj("Lists", [rect((1000, 664), (0, -1008), amin=top, pivot=(0.5, 1)),
                      {"type": "CTabbedScrollView", "fields": {
                          "TabButtonPrefab": {"ref": "SkinShop/Panel/Templates/Tab"},
                          "TabButtonContainer": {"ref": "SkinShop/Panel/Column/TabRow"},
                          "ScrollViewContainer": {"ref": "SkinShop/Panel/Column/Lists"}}}],
            [skin_list("Colours"), skin_list("Patterns")]),
        chunky_button("ActionButton", (640, 164), (0, 128), "#34C759", "#0A124080", [call("OnActionClicked")], [
            obj("Label", [rect((360, 130), (0, 4)), text("SELECT", 76), shadow("#0F3F2A80", -6)]),
            obj("PriceChip", [rect((290, 112), (150, 2))], [
                obj("Back", [stretch(), image("RoundedRect", "#0000002E", SLICED)]),
                coin("Coin", 66, (-98, 0)),
                obj("Value", [rect((190, 100), (38, 0)), text("0", 56), shadow("#00000055", -4)]),
            ], active=False),
        ], colors={"DisabledColor": [1, 1, 1, 1]}),  # its idle colour says it cannot be pressed
    ])
    return obj("Panel", [stretch()], [
        obj("Backdrop", [stretch(), image("White", "#1E3596", raycast=True)]),
        obj("GlowTop", [rect((1700, 1700), (0, -520), amin=top), image("SoftCircle", "#4F7BFF99")]),
        obj("GlowBottom", [rect((1500, 900), (0, 120), amin=(0.5, 0)), image("SoftCircle", "#2A1E8A88")]),
        column,
        obj("Templates", [stretch()], [card(), tab()], active=False),
    ], active=False)


def shop():
    shop_fields = {
        "Catalog": {"resource": "Skins/DiscSkins"},
        "Panel": {"ref": "SkinShop/Panel"},
        "Tabs": {"ref": "SkinShop/Panel/Column/Lists", "component": "CTabbedScrollView"},
        "ItemTemplate": {"ref": "SkinShop/Panel/Templates/Card"},
        "ShowcaseName": {"ref": "SkinShop/Panel/Column/Name"},
        "ShowcaseStatus": {"ref": "SkinShop/Panel/Column/Status"},
        "CoinText": {"ref": "SkinShop/Panel/Column/CoinPill/Count"},
        "ActionButton": {"ref": "SkinShop/Panel/Column/ActionButton/Face", "component": "Button"},
        "ActionFace": {"ref": "SkinShop/Panel/Column/ActionButton/Face", "component": "Image"},
        "ActionLabel": {"ref": "SkinShop/Panel/Column/ActionButton/Face/Label"},
        "ActionPriceChip": {"ref": "SkinShop/Panel/Column/ActionButton/Face/PriceChip"},
        "ActionPrice": {"ref": "SkinShop/Panel/Column/ActionButton/Face/PriceChip/Value"},
        "Hint": {"ref": "SkinShop/NewSkinHint", "component": "CSlideInButton"},
        "HintPicture": {"ref": "SkinShop/NewSkinHint/Picture"},
        "WornPicture": {"ref": "SkinShop/SkinsButton/Face/Disc"},
        "PurchaseSound": {"ref": "SkinShop", "component": "AudioSource"},
        "BuyColor": "#34C759", "SelectColor": "#3B82F6", "IdleColor": "#8C96B8", "ActionLabelShift": 150,
    }
    return {"version": 1, "root": obj("SkinShop", [
        stretch(), {"type": "AudioSource", "fields": {"Clip": {"resource": "Sounds/Reward"}, "PlayOnAwake": False,
                                                     "Volume": 0.8}},
        {"type": "CSkinShop", "fields": shop_fields}], [skins_button(), new_skin_hint(), panel()])}


def goal_label():
    """A gold "GOAL" tag on the ground just in front of the goal post, pointing up at it and
    following it on screen: below the goal, clear of the HUD at the top of the screen."""
    follower = obj("Follower", [rect((0, 0)), {"type": "CObjectGUI", "fields": {
        "Offset": [0, 0.02, -0.95], "Scale": 1}}], [
        obj("Tag", [rect((190, 74), (0, -30))], [
            obj("Pointer", [rect((30, 30), (0, 34)), image("RoundedRect", "#FFC83D", SLICED, SliceScale=0.1)],
                rotation=[0, 0, 45]),
            obj("Back", [stretch(pos=(0, -5)), image("RoundedRect", "#E08E00", SLICED, SliceScale=0.7)]),
            obj("Face", [stretch(), image("RoundedRect", "#FFC83D", SLICED, SliceScale=0.7)]),
            obj("Label", [stretch(), text("GOAL", 44, "#FFFFFF"), shadow("#B0520099", -4)]),
        ]),
    ])
    return {"version": 1, "root": obj("GoalLabel", [stretch(), {"type": "CGoalLabel", "fields": {
        "Follower": {"ref": "GoalLabel/Follower", "component": "CObjectGUI"}, "Tag": "GoalPost"}}], [follower])}


def write(rel, data):
    path = os.path.join(ROOT, rel)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", rel)


if __name__ == "__main__":
    write("prefabs/ui/SkinShop.json", shop())
    write("prefabs/ui/GoalLabel.json", goal_label())
