#include <windows.h>

#include "platform/resources.h"
#include "resources/win32/resource_ids.h"

namespace gw {

namespace {

const char* ResourceType(int id) {
    switch (id) {
    case IDR_PALETTE_ID: return "IDR_PALETTE";
    case IDR_TILESET_LARGE:
    case IDR_TILESET_SMALL_MEDIUM:
    case IDR_TILESET_EXTRA_MEDIUM: return "IDR_TILESET";
    case IDB_ABOUT: return MAKEINTRESOURCEA(2);  // RT_BITMAP
    default: return nullptr;
    }
}

}  // namespace

ResourceData PlatformFindResource(int id) {
    const char* type = ResourceType(id);
    if (!type) return {nullptr, 0};
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (!found) return {nullptr, 0};
    HGLOBAL loaded = LoadResource(module, found);
    if (!loaded) return {nullptr, 0};
    const void* bytes = LockResource(loaded);
    if (!bytes) return {nullptr, 0};
    return {static_cast<const unsigned char*>(bytes), static_cast<std::size_t>(SizeofResource(module, found))};
}

// Resources of a module are mapped with its image and stay until the process ends: there is
// nothing to give back.
void PlatformReleaseResource(int) {}

}  // namespace gw
