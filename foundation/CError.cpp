/*
 * Forwards messages to the engine log, turning codes into text first; the single instance is made
 * on first use and lives until the program ends.
 */
#include "foundation/CError.h"

#include <string>

#include "foundation/CLog.h"
#include "platform/core/Log.h"

CError& CError::GetInstance() {
  if (!Singleton) Singleton.reset(new CError());
  return *Singleton;
}

void CError::ReportError(int code) const { platform::Log::Info("Error: " + std::to_string(code)); }

void CError::ReportError(std::string_view code) const { platform::Log::Info("Error: " + std::string(code)); }

void CError::Log(std::string_view str) { CLog::GetInstance().Log(str); }

void CError::LogError(std::string_view str) { platform::Log::Error(str); }
