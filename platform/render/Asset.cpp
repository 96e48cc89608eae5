/*
 * Gives each asset its id, counting up from 1.
 */
#include "platform/render/Asset.h"

namespace platform {
namespace {
uint64_t next_asset_id = 1;
}

Asset::Asset(std::string name) : name_(std::move(name)), id_(next_asset_id++) {}

}  // namespace platform
