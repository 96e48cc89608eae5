#pragma once
// The system's switchable information log. Its switch gates only the lines written through it;
// the engine's own log switch, when off, drops these as well.
#include <memory>
#include <string_view>

class CLog {
 public:
  static CLog& GetInstance();

  void SetLogEn(bool val) { LogEn = val; }
  // At information level while the switch is on; otherwise nothing.
  void Log(std::string_view val) const;

 private:
  CLog() = default;

  static inline std::unique_ptr<CLog> Instance;
  bool LogEn = true;
};
