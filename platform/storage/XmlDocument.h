#pragma once
// A small XML document API on pugixml: load text, select nodes by XPath ("/items", "./item"),
// attributes by name (case-sensitive), inner text, save as UTF-8.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace platform {

class XmlNode {
 public:
  XmlNode() = default;
  explicit XmlNode(pugi::xml_node node) : node_(node) {}
  explicit operator bool() const { return static_cast<bool>(node_); }

  std::string Name() const { return node_.name(); }
  bool HasAttribute(std::string_view name) const;
  // The attribute's value, empty when it is missing.
  std::string Attribute(std::string_view name) const;
  // All character data inside the node, its descendants' included, entities decoded.
  std::string InnerText() const;
  // The nodes an XPath expression selects with this node as the context. A malformed expression
  // selects nothing and is reported on the diagnostics log.
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const;
  // The first of them, or an empty node.
  XmlNode SelectSingleNode(std::string_view xpath) const;
  std::vector<XmlNode> Children() const;
  pugi::xml_node Native() const { return node_; }

 private:
  pugi::xml_node node_;
};

class XmlDocument {
 public:
  struct LoadResult {
    bool ok = true;
    std::string error;   // the parser's description, empty when ok
    size_t offset = 0;   // byte offset of the error in the text
  };

  // Parses `text`. After an error the document holds what was parsed before it (maybe nothing).
  LoadResult LoadText(std::string_view text);
  // The root element (empty node when there is none).
  XmlNode Root() const { return XmlNode(doc_.document_element()); }
  // XPath from the document node: "/items" selects the root element named items.
  std::vector<XmlNode> SelectNodes(std::string_view xpath) const { return XmlNode(doc_).SelectNodes(xpath); }
  XmlNode SelectSingleNode(std::string_view xpath) const { return XmlNode(doc_).SelectSingleNode(xpath); }

  // The document as UTF-8 text with an XML declaration.
  std::string ToString() const;
  // Replaces `path` as a whole (Files::WriteAtomically): a failure or a kill leaves the old file;
  // false (reported) on failure.
  bool Save(const std::filesystem::path& path) const;

  pugi::xml_document& Native() { return doc_; }
  const pugi::xml_document& Native() const { return doc_; }

 private:
  pugi::xml_document doc_;
};

}  // namespace platform
