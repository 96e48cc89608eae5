#pragma once
// A fault in authored data: the file, the object path and the field it is in, and what is wrong,
// as one message ("scenes/Level1.json: object 'Course/Disc A', field 'CDisc.Mass': expects a
// number, found a string"). Loading stops at the first fault.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform {

class AssetError : public std::runtime_error {
 public:
  AssetError(std::string file, std::string object, std::string field, std::string problem,
             std::optional<size_t> byte_offset = std::nullopt);

  const std::string& File() const { return file_; }
  const std::string& ObjectPath() const { return object_; }
  const std::string& FieldName() const { return field_; }
  const std::string& Problem() const { return problem_; }
  std::optional<size_t> ByteOffset() const { return offset_; }

 private:
  static std::string Format(const std::string& file, const std::string& object, const std::string& field,
                            const std::string& problem, std::optional<size_t> offset);
  std::string file_, object_, field_, problem_;
  std::optional<size_t> offset_;
};

// A fault found while reading fields, before the file and object are known.
struct FieldError {
  std::string field;
  std::string problem;
};

}  // namespace platform
