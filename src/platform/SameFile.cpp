#include "platform/SameFile.h"

#include "platform/Platform.h"

namespace tools {

bool SameFile(const std::string& a, const std::string& b) {
    const textio::FileIdentity first = textio::IdentityOf(a);
    if (!first.known) return false;
    const textio::FileIdentity second = textio::IdentityOf(b);
    return second.known && first.volume == second.volume && first.file == second.file;
}

}  // namespace tools
