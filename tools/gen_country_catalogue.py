#!/usr/bin/env python3
"""Writes the country catalogue (assets/Resources/Countries/Catalogue.json: every ISO 3166-1
alpha-2 country with its English short name, first names for some, the flag picture's name where
one is drawn) and the simple striped flags (assets/Resources/Textures/Flags/XX.png) as a typed
resource file the game loads through its resources. Run it again after editing the tables."""
import json
import os
import struct
import zlib

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# In the order of ECountryCode (AF = 1 ... ZW = 249, OW = 250).
COUNTRIES = [
    ("AF", "Afghanistan"), ("AX", "Åland Islands"), ("AL", "Albania"), ("DZ", "Algeria"),
    ("AS", "American Samoa"), ("AD", "Andorra"), ("AO", "Angola"), ("AI", "Anguilla"),
    ("AQ", "Antarctica"), ("AG", "Antigua and Barbuda"), ("AR", "Argentina"), ("AM", "Armenia"),
    ("AW", "Aruba"), ("AU", "Australia"), ("AT", "Austria"), ("AZ", "Azerbaijan"),
    ("BS", "Bahamas"), ("BH", "Bahrain"), ("BD", "Bangladesh"), ("BB", "Barbados"),
    ("BY", "Belarus"), ("BE", "Belgium"), ("BZ", "Belize"), ("BJ", "Benin"), ("BM", "Bermuda"),
    ("BT", "Bhutan"), ("BO", "Bolivia"), ("BQ", "Bonaire, Sint Eustatius and Saba"),
    ("BA", "Bosnia and Herzegovina"), ("BW", "Botswana"), ("BV", "Bouvet Island"), ("BR", "Brazil"),
    ("IO", "British Indian Ocean Territory"), ("BN", "Brunei Darussalam"), ("BG", "Bulgaria"),
    ("BF", "Burkina Faso"), ("BI", "Burundi"), ("CV", "Cabo Verde"), ("KH", "Cambodia"),
    ("CM", "Cameroon"), ("CA", "Canada"), ("KY", "Cayman Islands"), ("CF", "Central African Republic"),
    ("TD", "Chad"), ("CL", "Chile"), ("CN", "China"), ("CX", "Christmas Island"),
    ("CC", "Cocos (Keeling) Islands"), ("CO", "Colombia"), ("KM", "Comoros"), ("CG", "Congo"),
    ("CD", "Congo, Democratic Republic of the"), ("CK", "Cook Islands"), ("CR", "Costa Rica"),
    ("CI", "Côte d'Ivoire"), ("HR", "Croatia"), ("CU", "Cuba"), ("CW", "Curaçao"), ("CY", "Cyprus"),
    ("CZ", "Czechia"), ("DK", "Denmark"), ("DJ", "Djibouti"), ("DM", "Dominica"),
    ("DO", "Dominican Republic"), ("EC", "Ecuador"), ("EG", "Egypt"), ("SV", "El Salvador"),
    ("GQ", "Equatorial Guinea"), ("ER", "Eritrea"), ("EE", "Estonia"), ("ET", "Ethiopia"),
    ("FK", "Falkland Islands (Malvinas)"), ("FO", "Faroe Islands"), ("FJ", "Fiji"), ("FI", "Finland"),
    ("FR", "France"), ("GF", "French Guiana"), ("PF", "French Polynesia"),
    ("TF", "French Southern Territories"), ("GA", "Gabon"), ("GM", "Gambia"), ("GE", "Georgia"),
    ("DE", "Germany"), ("GH", "Ghana"), ("GI", "Gibraltar"), ("GR", "Greece"), ("GL", "Greenland"),
    ("GD", "Grenada"), ("GP", "Guadeloupe"), ("GU", "Guam"), ("GT", "Guatemala"), ("GG", "Guernsey"),
    ("GN", "Guinea"), ("GW", "Guinea-Bissau"), ("GY", "Guyana"), ("HT", "Haiti"),
    ("HM", "Heard Island and McDonald Islands"), ("VA", "Holy See"), ("HN", "Honduras"),
    ("HK", "Hong Kong"), ("HU", "Hungary"), ("IS", "Iceland"), ("IN", "India"), ("ID", "Indonesia"),
    ("IR", "Iran"), ("IQ", "Iraq"), ("IE", "Ireland"), ("IM", "Isle of Man"), ("IL", "Israel"),
    ("IT", "Italy"), ("JM", "Jamaica"), ("JP", "Japan"), ("JE", "Jersey"), ("JO", "Jordan"),
    ("KZ", "Kazakhstan"), ("KE", "Kenya"), ("KI", "Kiribati"), ("KP", "Korea, Democratic People's Republic of"),
    ("KR", "Korea, Republic of"), ("KW", "Kuwait"), ("KG", "Kyrgyzstan"),
    ("LA", "Lao People's Democratic Republic"), ("LV", "Latvia"), ("LB", "Lebanon"), ("LS", "Lesotho"),
    ("LR", "Liberia"), ("LY", "Libya"), ("LI", "Liechtenstein"), ("LT", "Lithuania"),
    ("LU", "Luxembourg"), ("MO", "Macao"), ("MK", "North Macedonia"), ("MG", "Madagascar"),
    ("MW", "Malawi"), ("MY", "Malaysia"), ("MV", "Maldives"), ("ML", "Mali"), ("MT", "Malta"),
    ("MH", "Marshall Islands"), ("MQ", "Martinique"), ("MR", "Mauritania"), ("MU", "Mauritius"),
    ("YT", "Mayotte"), ("MX", "Mexico"), ("FM", "Micronesia"), ("MD", "Moldova"), ("MC", "Monaco"),
    ("MN", "Mongolia"), ("ME", "Montenegro"), ("MS", "Montserrat"), ("MA", "Morocco"),
    ("MZ", "Mozambique"), ("MM", "Myanmar"), ("NA", "Namibia"), ("NR", "Nauru"), ("NP", "Nepal"),
    ("NL", "Netherlands"), ("NC", "New Caledonia"), ("NZ", "New Zealand"), ("NI", "Nicaragua"),
    ("NE", "Niger"), ("NG", "Nigeria"), ("NU", "Niue"), ("NF", "Norfolk Island"),
    ("MP", "Northern Mariana Islands"), ("NO", "Norway"), ("OM", "Oman"), ("PK", "Pakistan"),
    ("PW", "Palau"), ("PS", "Palestine, State of"), ("PA", "Panama"), ("PG", "Papua New Guinea"),
    ("PY", "Paraguay"), ("PE", "Peru"), ("PH", "Philippines"), ("PN", "Pitcairn"), ("PL", "Poland"),
    ("PT", "Portugal"), ("PR", "Puerto Rico"), ("QA", "Qatar"), ("RE", "Réunion"), ("RO", "Romania"),
    ("RU", "Russian Federation"), ("RW", "Rwanda"), ("BL", "Saint Barthélemy"),
    ("SH", "Saint Helena, Ascension and Tristan da Cunha"), ("KN", "Saint Kitts and Nevis"),
    ("LC", "Saint Lucia"), ("MF", "Saint Martin (French part)"), ("PM", "Saint Pierre and Miquelon"),
    ("VC", "Saint Vincent and the Grenadines"), ("WS", "Samoa"), ("SM", "San Marino"),
    ("ST", "Sao Tome and Principe"), ("SA", "Saudi Arabia"), ("SN", "Senegal"), ("RS", "Serbia"),
    ("SC", "Seychelles"), ("SL", "Sierra Leone"), ("SG", "Singapore"), ("SX", "Sint Maarten (Dutch part)"),
    ("SK", "Slovakia"), ("SI", "Slovenia"), ("SB", "Solomon Islands"), ("SO", "Somalia"),
    ("ZA", "South Africa"), ("GS", "South Georgia and the South Sandwich Islands"), ("SS", "South Sudan"),
    ("ES", "Spain"), ("LK", "Sri Lanka"), ("SD", "Sudan"), ("SR", "Suriname"),
    ("SJ", "Svalbard and Jan Mayen"), ("SZ", "Eswatini"), ("SE", "Sweden"), ("CH", "Switzerland"),
    ("SY", "Syrian Arab Republic"), ("TW", "Taiwan"), ("TJ", "Tajikistan"), ("TZ", "Tanzania"),
    ("TH", "Thailand"), ("TL", "Timor-Leste"), ("TG", "Togo"), ("TK", "Tokelau"), ("TO", "Tonga"),
    ("TT", "Trinidad and Tobago"), ("TN", "Tunisia"), ("TR", "Türkiye"), ("TM", "Turkmenistan"),
    ("TC", "Turks and Caicos Islands"), ("TV", "Tuvalu"), ("UG", "Uganda"), ("UA", "Ukraine"),
    ("AE", "United Arab Emirates"), ("GB", "United Kingdom"), ("US", "United States of America"),
    ("UM", "United States Minor Outlying Islands"), ("UY", "Uruguay"), ("UZ", "Uzbekistan"),
    ("VU", "Vanuatu"), ("VE", "Venezuela"), ("VN", "Viet Nam"), ("VG", "Virgin Islands (British)"),
    ("VI", "Virgin Islands (U.S.)"), ("WF", "Wallis and Futuna"), ("EH", "Western Sahara"),
    ("YE", "Yemen"), ("ZM", "Zambia"), ("ZW", "Zimbabwe"),
]

# First names, male then female, for the countries that have them; the others give the default.
NAMES = {
    "US": (["James", "Michael", "Noah", "Ethan"], ["Emma", "Olivia", "Ava", "Mia"]),
    "GB": (["Oliver", "George", "Harry", "Jack"], ["Amelia", "Isla", "Emily", "Grace"]),
    "IE": (["Conor", "Sean", "Cian", "Darragh"], ["Aoife", "Saoirse", "Niamh", "Ciara"]),
    "FR": (["Louis", "Gabriel", "Jules", "Hugo"], ["Louise", "Chloé", "Léa", "Manon"]),
    "DE": (["Lukas", "Felix", "Jonas", "Leon"], ["Hanna", "Lena", "Marie", "Sophie"]),
    "IT": (["Leonardo", "Francesco", "Matteo", "Lorenzo"], ["Giulia", "Sofia", "Aurora", "Chiara"]),
    "ES": (["Hugo", "Martín", "Pablo", "Javier"], ["Lucía", "Carmen", "Paula", "Elena"]),
    "PT": (["João", "Tiago", "Rodrigo", "Duarte"], ["Beatriz", "Inês", "Mariana", "Leonor"]),
    "NL": (["Daan", "Sem", "Lucas", "Bram"], ["Emma", "Julia", "Tess", "Fenna"]),
    "BE": (["Arthur", "Louis", "Jules", "Noah"], ["Olivia", "Emma", "Louise", "Elena"]),
    "SE": (["Erik", "Lars", "Oscar", "Hugo"], ["Alice", "Maja", "Elsa", "Astrid"]),
    "NO": (["Jakob", "Emil", "Henrik", "Magnus"], ["Nora", "Ingrid", "Sofie", "Thea"]),
    "DK": (["Mads", "Rasmus", "Frederik", "Anders"], ["Freja", "Ida", "Clara", "Karla"]),
    "FI": (["Eino", "Onni", "Väinö", "Aleksi"], ["Aino", "Helmi", "Sofia", "Venla"]),
    "PL": (["Jakub", "Antoni", "Szymon", "Kacper"], ["Zuzanna", "Julia", "Maja", "Hanna"]),
    "CZ": (["Jakub", "Jan", "Tomáš", "Vojtěch"], ["Eliška", "Tereza", "Anna", "Adéla"]),
    "HU": (["Bence", "Máté", "Levente", "Dominik"], ["Hanna", "Anna", "Zoé", "Luca"]),
    "GR": (["Georgios", "Dimitris", "Nikos", "Konstantinos"], ["Maria", "Eleni", "Katerina", "Sofia"]),
    "TR": (["Yusuf", "Eymen", "Mustafa", "Emir"], ["Zeynep", "Elif", "Defne", "Asel"]),
    "UA": (["Oleksandr", "Dmytro", "Maksym", "Andriy"], ["Anastasiia", "Sofiia", "Oksana", "Yuliia"]),
    "RU": (["Alexander", "Mikhail", "Ivan", "Artyom"], ["Anna", "Maria", "Sofia", "Daria"]),
    "JP": (["Haruto", "Sota", "Yuto", "Ren"], ["Yui", "Hina", "Sakura", "Aoi"]),
    "KR": (["Minjun", "Seojun", "Doyun", "Jiho"], ["Seoyeon", "Jiwoo", "Haeun", "Minseo"]),
    "CN": (["Wei", "Hao", "Jun", "Ming"], ["Li", "Fang", "Xiu", "Mei"]),
    "IN": (["Aarav", "Vihaan", "Arjun", "Rohan"], ["Saanvi", "Ananya", "Diya", "Priya"]),
    "BR": (["Miguel", "Arthur", "Heitor", "Davi"], ["Helena", "Alice", "Laura", "Valentina"]),
    "AR": (["Mateo", "Santiago", "Benjamín", "Thiago"], ["Sofía", "Martina", "Catalina", "Emilia"]),
    "MX": (["Santiago", "Diego", "Emiliano", "Sebastián"], ["Regina", "Valentina", "Ximena", "Camila"]),
    "CA": (["Liam", "Noah", "William", "Benjamin"], ["Olivia", "Charlotte", "Chloé", "Emma"]),
    "AU": (["Oliver", "Jack", "William", "Lachlan"], ["Charlotte", "Matilda", "Ruby", "Isla"]),
    "NZ": (["Nikau", "Oliver", "Jack", "Tama"], ["Aroha", "Isla", "Charlotte", "Mia"]),
    "EG": (["Omar", "Youssef", "Ahmed", "Karim"], ["Malak", "Farida", "Nour", "Salma"]),
    "NG": (["Chinedu", "Tunde", "Emeka", "Ibrahim"], ["Ngozi", "Amara", "Funke", "Aisha"]),
    "KE": (["Otieno", "Kamau", "Mwangi", "Kiprono"], ["Wanjiru", "Achieng", "Njeri", "Chebet"]),
    "ZA": (["Thabo", "Sipho", "Liam", "Bandile"], ["Lerato", "Naledi", "Amahle", "Zanele"]),
}

# Flags that are plain stripes: (direction, colours top-to-bottom or left-to-right).
FLAGS = {
    "FR": ("v", ["#0055A4", "#FFFFFF", "#EF4135"]), "IT": ("v", ["#009246", "#FFFFFF", "#CE2B37"]),
    "IE": ("v", ["#169B62", "#FFFFFF", "#FF883E"]), "BE": ("v", ["#000000", "#FDDA24", "#EF3340"]),
    "RO": ("v", ["#002B7F", "#FCD116", "#CE1126"]), "TD": ("v", ["#002664", "#FECB00", "#C60C30"]),
    "ML": ("v", ["#14B53A", "#FCD116", "#CE1126"]), "GN": ("v", ["#CE1126", "#FCD116", "#009460"]),
    "CI": ("v", ["#F77F00", "#FFFFFF", "#009E60"]), "NG": ("v", ["#008751", "#FFFFFF", "#008751"]),
    "PE": ("v", ["#D91023", "#FFFFFF", "#D91023"]),
    "DE": ("h", ["#000000", "#DD0000", "#FFCE00"]), "NL": ("h", ["#AE1C28", "#FFFFFF", "#21468B"]),
    "RU": ("h", ["#FFFFFF", "#0039A6", "#D52B1E"]), "UA": ("h", ["#0057B7", "#FFD700"]),
    "PL": ("h", ["#FFFFFF", "#DC143C"]), "AT": ("h", ["#ED2939", "#FFFFFF", "#ED2939"]),
    "HU": ("h", ["#CD2A3E", "#FFFFFF", "#436F4D"]), "EE": ("h", ["#0072CE", "#000000", "#FFFFFF"]),
    "LT": ("h", ["#FDB913", "#006A44", "#C1272D"]), "BG": ("h", ["#FFFFFF", "#00966E", "#D62612"]),
    "ID": ("h", ["#FF0000", "#FFFFFF"]), "MC": ("h", ["#CE1126", "#FFFFFF"]),
    "YE": ("h", ["#CE1126", "#FFFFFF", "#000000"]), "GA": ("h", ["#009E60", "#FCD116", "#3A75C4"]),
    "SL": ("h", ["#1EB53A", "#FFFFFF", "#0072C6"]), "AM": ("h", ["#D90012", "#0033A0", "#F2A800"]),
    "BO": ("h", ["#D52B1E", "#F9E300", "#007934"]), "LU": ("h", ["#ED2939", "#FFFFFF", "#00A1DE"]),
}


def png(path, w, h, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * w * 3:(y + 1) * w * 3]) for y in range(h))
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def flag(code, direction, colours):
    w, h = 60, 40
    rgb = [tuple(int(c[i:i + 2], 16) for i in (1, 3, 5)) for c in colours]
    px = []
    for y in range(h):
        for x in range(w):
            band = (x * len(rgb)) // w if direction == "v" else (y * len(rgb)) // h
            px.extend(rgb[band])
    png(os.path.join(ASSETS, "Resources", "Textures", "Flags", code + ".png"), w, h, px)


def main():
    assert len(COUNTRIES) == 249 and len({c for c, _ in COUNTRIES}) == 249
    entries = []
    for code, name in COUNTRIES:
        male, female = NAMES.get(code, ([], []))
        entry = {"CountryCode": code, "CountryName": name, "MaleNames": male, "FemaleNames": female}
        if code in FLAGS:
            entry["Flag"] = "Flags/" + code
            flag(code, *FLAGS[code])
        entries.append(entry)
    path = os.path.join(ASSETS, "Resources", "Countries", "Catalogue.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump({"type": "CountryCatalogue", "fields": {"Countries": entries}}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
