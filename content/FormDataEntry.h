#pragma once
// FormDataEntry: one form field of a download request, and whether form scrambling touches it.

#include <string>
#include <utility>

struct FormDataEntry {
    std::string key;
    std::string value;
    bool doEncrypt = true;

    FormDataEntry() = default;
    FormDataEntry(std::string key_, std::string value_, bool doEncrypt_ = true)
        : key(std::move(key_)), value(std::move(value_)), doEncrypt(doEncrypt_) {}
};
