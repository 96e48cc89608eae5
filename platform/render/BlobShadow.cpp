/*
 * Keeps a shadow in the live set while it is enabled; destruction removes it too.
 */
#include "platform/render/BlobShadow.h"

namespace platform {

BlobShadow::~BlobShadow() { LiveSet<BlobShadow>::Remove(this); }
void BlobShadow::OnEnable() { LiveSet<BlobShadow>::Add(this); }
void BlobShadow::OnDisable() { LiveSet<BlobShadow>::Remove(this); }

}  // namespace platform
