#pragma once
#include <cstdint>
#include <memory>

class CPV3ResourceCollection;
class gCCmdTarget;

// The sticker library as a resource collection: the categories of the
// application's and the user's sticker folders, holding the sheet files.
namespace stickercollection {

// A new collection of the sticker folders owned by the owner, reading its
// persisted state under the id (0: none); null when the folders are not known.
std::unique_ptr<CPV3ResourceCollection> Make(gCCmdTarget* owner, int32_t persistencyID);

// The sticker browser's collection while the browser is up, so that
// category ids agree with the browser's; otherwise the one kept in own,
// made on first use. Null when neither can be had.
CPV3ResourceCollection* Shared(std::unique_ptr<CPV3ResourceCollection>& own, gCCmdTarget* owner);

} // namespace stickercollection
