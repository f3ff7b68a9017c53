// The worker behind GetCreases: the crease transfer, asked for nothing but
// its answer.
#include "leanOBJ/leanOBJ.h"
#include "transfer/CreaseTransfer.h"

float GetCreasesOBJ(const char* objPath, const char* scenePath, char groupChar) {
    transfer::CreaseRequest request;
    request.meshPath = objPath;
    request.scenePath = scenePath;
    request.groupChar = groupChar;
    return transfer::TransferCreases(request, nullptr).exportResult();
}
