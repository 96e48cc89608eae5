#include "util/RegisterUtilTypes.h"

#include <string>
#include <vector>

#include "platform/assets/Resources.h"
#include "platform/core/TypeRegistry.h"
#include "platform/storage/EnumNames.h"
#include "util/CCountries.h"
#include "util/CCountryCatalogue.h"
#include "util/CLifeController.h"
#include "util/CObjectPoolingSystem.h"

void RegisterUtilTypes() {
  platform::TypeRegistry::Register<CObjectPoolingSystem>();
  platform::TypeRegistry::Register<CObjectPoolingSystem::CPooledObjectTag>();
  platform::TypeRegistry::Register<CLifeController>();

  // The country catalogue: entries name their country by its code ("CountryCode": "FR").
  platform::TypeRegistry::Register<CCountries>();
  platform::Resources::RegisterType<CCountryCatalogue>("CountryCatalogue");
  std::vector<platform::EnumNames::Entry> codes;
  for (size_t i = 0; i < kCountryCodeNames.size(); ++i)
    codes.push_back({kCountryCodeNames[i], static_cast<int64_t>(i + 1)});
  platform::EnumNames::RegisterValues("*", "CountryCode", codes);
}
