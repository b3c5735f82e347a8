// Keyed archives read back from stored bytes: the unarchiver's decodes of every kind, and the
// stored user record decoded from them.
#include "FuzzSupport.h"
#include "account/UserModel.h"
#include "kit/foundation/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const kit::Bytes archive = fuzz::bytes(data, size);
    if (const auto unarchiver = kit::KeyedUnarchiver::open(archive)) {
        for (const char* key : {"openid", "uid", "createtime", "mobile", "avatar", "", "$top", "$archiver"}) {
            fuzz::keep(unarchiver->decodeInt32(key));
            fuzz::keep(unarchiver->decodeDouble(key));
            fuzz::keep(unarchiver->decodeString(key));
            fuzz::keep(unarchiver->decodeData(key));
            fuzz::keep(unarchiver->containsKey(key));
        }
    }
    if (const auto user = UserModel::decode(archive)) {
        // What decodes archives again to the same record.
        const auto again = UserModel::decode(user->encode());
        if (!again || !(again->openid == user->openid && again->uid == user->uid)) std::abort();
    }
    return 0;
}
