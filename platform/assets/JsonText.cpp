#include "platform/assets/JsonText.h"

#include <optional>
#include <vector>

#include "platform/assets/AssetError.h"

namespace platform {
namespace {

using nlohmann::json;

// The SAX events into a document, with the path of each value for messages.
class StrictBuilder {
 public:
  explicit StrictBuilder(json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool v) { return Put(v); }
  bool number_integer(json::number_integer_t v) { return Put(v); }
  bool number_unsigned(json::number_unsigned_t v) { return Put(v); }
  bool number_float(json::number_float_t v, const json::string_t&) { return Put(v); }
  bool string(json::string_t& v) { return Put(std::move(v)); }
  bool binary(json::binary_t& v) { return Put(json::binary(std::move(v))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  bool end_object() { return Close(); }
  bool end_array() { return Close(); }
  bool key(json::string_t& k) {
    Level& top = stack_.back();
    if (top.node->contains(k)) {
      duplicate_ = PathOf(stack_.size()) + (stack_.size() > 1 ? "." : "") + k;
      return false;
    }
    key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    position_ = position > 0 ? position - 1 : 0;
    return false;
  }

  const std::string& Error() const { return error_; }
  std::optional<size_t> Position() const { return position_; }
  const std::string& Duplicate() const { return duplicate_; }

 private:
  struct Level {
    json* node;
    std::string key;  // its key in the parent object, or
    size_t index = 0; // its place in the parent array
    size_t next = 0;  // the next element's place, for arrays
  };

  // The path of the first `depth` open containers ("objects[3].components[0].fields"), made only
  // for a message: building it for every value would cost a string per value.
  std::string PathOf(size_t depth) const {
    std::string path;
    for (size_t i = 1; i < depth; ++i) {
      const bool in_array = stack_[i - 1].node->is_array();
      if (in_array) path += "[" + std::to_string(stack_[i].index) + "]";
      else path += (path.empty() ? "" : ".") + stack_[i].key;
    }
    return path;
  }

  // Places a value where the parser stands; returns where it went.
  json* Place(json value, Level* level) {
    if (stack_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Level& top = stack_.back();
    if (top.node->is_array()) {
      if (level) level->index = top.next;
      ++top.next;
      top.node->push_back(std::move(value));
      return &top.node->back();
    }
    if (level) level->key = key_;
    json& slot = (*top.node)[key_];
    slot = std::move(value);
    return &slot;
  }

  bool Put(json value) {
    Place(std::move(value), nullptr);
    return true;
  }

  bool Open(json container) {
    Level level{nullptr, {}, 0, 0};
    level.node = Place(std::move(container), &level);
    stack_.push_back(std::move(level));
    return true;
  }

  bool Close() {
    stack_.pop_back();
    return true;
  }

  json& root_;
  std::vector<Level> stack_;
  std::string key_;
  std::string error_;
  std::optional<size_t> position_;
  std::string duplicate_;
};

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, const std::string& file) {
  json root;
  StrictBuilder builder(root);
  bool ok = false;
  try {
    ok = json::sax_parse(text.begin(), text.end(), &builder);
  } catch (const json::exception& e) {
    throw AssetError(file, "", "", e.what());
  }
  if (ok) return root;
  if (!builder.Duplicate().empty())
    throw AssetError(file, "", builder.Duplicate(), "the key is given twice in one object; give it once");
  throw AssetError(file, "", "", builder.Error().empty() ? "is not JSON" : builder.Error(), builder.Position());
}

}  // namespace platform
