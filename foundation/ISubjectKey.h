/*
 * Lets an implementation state the first and last key of its range.
 */
#pragma once

class ISubjectKey {
 public:
  virtual ~ISubjectKey() = default;
  virtual int GetStartKey() const = 0;
  virtual int GetEndKey() const = 0;
};
