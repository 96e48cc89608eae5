#include "platform/storage/XmlDocument.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/storage/Folders.h"

namespace platform {
namespace {

// Iterative, so a deeply nested document cannot exhaust the stack.
void AppendText(pugi::xml_node root, std::string& out) {
  // Walks in document order: down into an element with children, otherwise on to the next sibling,
  // climbing until an ancestor has one. For <a>1<b>2</b>3</a> it takes 1, goes down for 2, climbs
  // to b, takes 3, climbs to the root and stops, giving "123".
  pugi::xml_node n = root.first_child();
  while (n) {
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
      out += n.value();
    } else if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != root && !n.next_sibling()) n = n.parent();
    if (!n || n == root) break;
    n = n.next_sibling();
  }
}

}  // namespace

bool XmlNode::HasAttribute(std::string_view name) const {
  return static_cast<bool>(node_.attribute(std::string(name).c_str()));
}

std::string XmlNode::Attribute(std::string_view name) const {
  // A missing attribute and an empty one look the same here; HasAttribute tells them apart.
  return node_.attribute(std::string(name).c_str()).value();
}

std::string XmlNode::InnerText() const {
  std::string out;
  if (node_.type() == pugi::node_pcdata || node_.type() == pugi::node_cdata) return node_.value();
  AppendText(node_, out);
  return out;
}

std::vector<XmlNode> XmlNode::SelectNodes(std::string_view xpath) const {
  std::vector<XmlNode> out;
  if (!node_) return out;
  try {
    pugi::xpath_node_set set = node_.select_nodes(std::string(xpath).c_str());
    out.reserve(set.size());
    // An XPath result can also be an attribute, which has no node of its own and is left out.
    for (const pugi::xpath_node& n : set)
      if (n.node()) out.emplace_back(n.node());
  } catch (const pugi::xpath_exception& e) {
    Log::DiagError("XPath '" + std::string(xpath) + "' is not valid: " + e.what());
  }
  return out;
}

XmlNode XmlNode::SelectSingleNode(std::string_view xpath) const {
  if (!node_) return {};
  try {
    pugi::xpath_node n = node_.select_node(std::string(xpath).c_str());
    return XmlNode(n.node());
  } catch (const pugi::xpath_exception& e) {
    Log::DiagError("XPath '" + std::string(xpath) + "' is not valid: " + e.what());
    return {};
  }
}

std::vector<XmlNode> XmlNode::Children() const {
  std::vector<XmlNode> out;
  for (pugi::xml_node child : node_.children())
    if (child.type() == pugi::node_element) out.emplace_back(child);
  return out;
}

XmlDocument::LoadResult XmlDocument::LoadText(std::string_view text) {
  // load_buffer copies the text, so it need not outlive the call, and discards the previous tree.
  pugi::xml_parse_result r = doc_.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
  LoadResult out;
  out.ok = static_cast<bool>(r);
  if (!out.ok) {
    out.error = r.description();
    out.offset = static_cast<size_t>(r.offset);
  }
  return out;
}

std::string XmlDocument::ToString() const {
  std::ostringstream s;
  doc_.save(s, "  ", pugi::format_default, pugi::encoding_utf8);
  return s.str();
}

bool XmlDocument::Save(const std::filesystem::path& path) const { return Files::WriteAtomically(path, ToString()); }

}  // namespace platform
