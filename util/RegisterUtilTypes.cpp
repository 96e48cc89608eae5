#include "util/RegisterUtilTypes.h"

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/Input.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"
#include "util/CCoroutineWrapper.h"
#include "util/CCountries.h"
#include "util/CCountryCatalogue.h"
#include "util/CDelayedRunner.h"
#include "util/CEventTriggerEvent.h"
#include "util/CEventTriggerInput.h"
#include "util/CEventTriggerTransform.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

void RegisterUtilTypes() {
  platform::TypeRegistry::Register<CObjectPoolingSystem>();
  platform::TypeRegistry::Register<CObjectPoolingSystem::CPooledObjectTag>();
  platform::TypeRegistry::Register<CLifeController>();

  // Event triggers and delayed runs.
  platform::TypeRegistry::Register<CEventTriggerEvent>().Operation("CancelEvents", &CEventTriggerEvent::CancelEvents);
  platform::TypeRegistry::Register<CEventTriggerInput>().Operation("CancelEvents", &CEventTriggerInput::CancelEvents);
  platform::TypeRegistry::Register<CEventTriggerTransform>().Operation("CancelEvents",
                                                                       &CEventTriggerTransform::CancelEvents);
  platform::TypeRegistry::Register<CCoroutineWrapper>();
  platform::TypeRegistry::Register<CDelayedRunner>().Operation("Run", &CDelayedRunner::Run);
  std::vector<std::string> moments;
  for (int i = 0; i <= static_cast<int>(EEventFuntionType::Destroyed); ++i)
    moments.emplace_back(EventFuntionTypeName(static_cast<EEventFuntionType>(i)));
  platform::EnumNames::Register<CEventTriggerEvent>("ExecuteOn", moments);
  platform::EnumNames::Register<CEventTriggerTransform>("ExecuteOn", moments);
  std::vector<platform::EnumNames::Entry> keys{{"None", 0}};
  for (int k = 1; k < static_cast<int>(platform::Key::Count); ++k)
    keys.push_back({std::string(platform::KeyName(static_cast<platform::Key>(k))), k});
  platform::EnumNames::RegisterValues(CEventTriggerInput::StaticTypeName(), "ExecuteWhen", std::move(keys));

  // The country catalogue: entries name their country by its code ("CountryCode": "FR").
  platform::TypeRegistry::Register<CCountries>();
  platform::Resources::RegisterType<CCountryCatalogue>("CountryCatalogue");
  std::vector<platform::EnumNames::Entry> codes;
  for (size_t i = 0; i < kCountryCodeNames.size(); ++i)
    codes.push_back({kCountryCodeNames[i], static_cast<int64_t>(i + 1)});
  platform::EnumNames::RegisterValues("*", "CountryCode", codes);
}
