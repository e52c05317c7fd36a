#pragma once

#include <filesystem>

namespace core::stickers
{
    // The session's sticker store facade; it keeps its files in one folder of the account.
    class face
    {
    public:
        explicit face(std::filesystem::path _folder) : folder_(std::move(_folder)) {}

        const std::filesystem::path& get_folder() const { return folder_; }

    private:
        std::filesystem::path folder_;
    };
} // namespace core::stickers
