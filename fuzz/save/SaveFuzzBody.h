// The body shared by the save fuzzer and its replay test: any bytes as the save document. A
// document is refused with PlayerFileFormatException (what the game catches) or read into a model
// whose own writing reads back to the same document.
#pragma once

#include "src/Model/PlayerFileModel.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace SaveFuzz {

// False (a finding) when a read model does not survive its own writer.
inline bool Run(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::shared_ptr<Model::PlayerFileModel> model;
    try {
        model = Model::PlayerFileModel::Deserialize(text);
    } catch (const Model::PlayerFileFormatException&) {
        return true;
    }
    if (!model)
        return false;
    const std::string written = model->Serialize();
    try {
        const auto again = Model::PlayerFileModel::Deserialize(written);
        return again && again->Serialize() == written;
    } catch (...) {
        return false;
    }
}

} // namespace SaveFuzz
