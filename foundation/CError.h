#pragma once
// Error reports. ReportError writes at information level; LogError at error level, whatever the
// CLog switch says.
#include <memory>
#include <string_view>

class CError {
 public:
  static CError& GetInstance();

  // "Error: " and the code.
  void ReportError(int code) const;
  void ReportError(std::string_view code) const;
  // Through CLog, so its switch applies.
  static void Log(std::string_view str);
  static void LogError(std::string_view str);

 private:
  CError() = default;

  static inline std::unique_ptr<CError> Singleton;
};
