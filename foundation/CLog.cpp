/*
 * Passes lines to the engine log through one instance, made on first use.
 */
#include "foundation/CLog.h"

#include "platform/core/Log.h"

CLog& CLog::GetInstance() {
  if (!Instance) Instance.reset(new CLog());
  return *Instance;
}

void CLog::Log(std::string_view val) const {
  if (LogEn) platform::Log::Info(val);
}
