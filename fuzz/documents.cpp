/*
 * Feeds the same bytes to the MessagePack and the JSON codec in turn; each has its own try, so
 * that a refusal by the first doesn't keep the second from running.
 */
#include "base/document.h"
#include "base/exceptions.h"

using namespace Qel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan bytes(data, size);
    try {
        MessagePack::Write(MessagePack::Parse(bytes));
    } catch (const SerializationException&) {
    }
    try {
        Json::Write(Json::Parse(Text::FromBytes(bytes)));
    } catch (const SerializationException&) {
    }
    return 0;
}
