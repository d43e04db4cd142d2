// libFuzzer target on the plant file reader: any bytes must give an answer
// (a file or a refusal) without a crash, and an accepted file must keep the
// reader's promises. Run by hand, seeded with the files the archive tests write:
//   fuzz_plantfile -runs=10000000 <build>/tests/archive/plantfile-seeds
#include "archive/PlantFileFormat.h"
#include "archive/PlantFileReader.h"
#include "platform/ProgramInfo.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool named = [] {
        ProgramInfo::setProgramFileName(QStringLiteral("Ixa-LumenDeskTest"));
        return true;
    }();
    (void)named;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<PlantFileContent> content = PlantFileReader::Parse(bytes);
    if (!content)
        return 0;
    if (content->groups.empty() || content->groups.size() > size_t(PlantFileFormat::MaxGroups))
        __builtin_trap();
    const PlantFileGroup& first = content->groups.front();
    for (const PlantFileGroup& group : content->groups) {
        if (group.tipoComunicazione != first.tipoComunicazione ||
            group.startNetworkAdd != first.startNetworkAdd ||
            group.namesBlock.size() != PlantFileFormat::NamesBlockSize)
            __builtin_trap();
        for (int p = 1; p <= 15; ++p)
            if (group.images[size_t(p)].size() != PlantFileFormat::BusImageSize(group.modules[size_t(p - 1)]))
                __builtin_trap();
        const int real = group.startNetworkAdd + group.networkAdd - 1;
        if (real < 1 || real > PlantFileFormat::MaxAddress)
            __builtin_trap();
    }
    return 0;
}
