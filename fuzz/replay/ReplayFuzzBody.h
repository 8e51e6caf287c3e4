// The body shared by the replay fuzzer and its replay test: any bytes read as an ASAR archive,
// an input trace and a hit-object record must be refused cleanly or give consistent documents.
#pragma once

#include "src/Ranking/Replay/Asar.h"
#include "src/Ranking/Replay/ReplayRecords.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace ReplayFuzz {

// False (a finding) when a reader accepts bytes into an inconsistent result.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    using namespace Ranking::Replay;
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        const AsarArchive archive(bytes);
        std::uint64_t total = 0;
        for (const auto& e : archive.Entries()) {
            if (archive.Read(e.Name).size() != e.Size) return false;
            total += e.Size;
        }
        (void)total;
    } catch (const AsarFormatException&) {
    } catch (const AsarEntryNotFoundException&) {
        return false; // every listed entry must be readable
    }
    try {
        const auto doc = ReplayRecords::DecodeInputTrace(bytes);
        if (doc.Records.size() != static_cast<std::size_t>(doc.RecordsCount) && doc.RecordsCount != 0) return false;
        if (doc.Signatures.size() != static_cast<std::size_t>(doc.FingersCount)) return false;
        for (std::size_t k = 1; k < doc.Signatures.size(); ++k)
            if (doc.Signatures[k].Index <= doc.Signatures[k - 1].Index) return false;
    } catch (const ReplayRecordException&) {
    }
    try {
        const auto doc = ReplayRecords::DecodeHitObjects(bytes);
        if (doc.HitObjects.size() != static_cast<std::size_t>(doc.NoteCount)) return false;
        if (doc.LongNoteCount > doc.NoteCount) return false;
    } catch (const ReplayRecordException&) {
    }
    return true;
}

} // namespace ReplayFuzz
