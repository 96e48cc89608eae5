/*
 * Adds CBlinker and CSubjectCreator to the type registry; a further foundation component needs its
 * own line here.
 */
#include "foundation/Register.h"

#include "foundation/CBlinker.h"
#include "foundation/CSubjectCreator.h"
#include "platform/core/TypeRegistry.h"

void RegisterFoundationTypes() {
  platform::TypeRegistry::Register<CBlinker>();
  platform::TypeRegistry::Register<CSubjectCreator>();
}
