/*
 * Two paths name one file only when IdentityOf knows both and their volume and file numbers match;
 * an unreadable path means false.
 */
#include "platform/SameFile.h"

#include "platform/Platform.h"

namespace platform {

bool SameFile(const std::string& a, const std::string& b) {
    const platform::FileIdentity first = platform::IdentityOf(a);
    if (!first.known) return false;
    const platform::FileIdentity second = platform::IdentityOf(b);
    return second.known && first.volume == second.volume && first.file == second.file;
}

}  // namespace platform
