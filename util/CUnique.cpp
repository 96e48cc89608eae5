#include "util/CUnique.h"

CUnique& CUnique::GetInstance() {
  if (!Singleton) Singleton.reset(new CUnique());
  return *Singleton;
}
