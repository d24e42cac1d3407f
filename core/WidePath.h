#pragma once

#include <string>

namespace tampel {

// A UTF-8 path as the wide-character calls of Windows take it.
std::wstring WidePath(const std::string& utf8);

}  // namespace tampel
