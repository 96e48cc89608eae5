/*
 * Restarts the clock and empties the bus first, then registers a fresh subject under each key from
 * 1 to CreatedSubjectCount.
 */
#include "foundation/CSubjectCreator.h"

#include <memory>

#include "foundation/CSOA.h"
#include "foundation/CSubject.h"
#include "foundation/CTime.h"

void CSubjectCreator::Awake() {
  CTime::GetInstance().Zeroize();
  CSOA::Reset();
  for (int key = 1; key <= CreatedSubjectCount; ++key) CSOA::AddSubject(key, std::make_shared<CSubject>());
}
