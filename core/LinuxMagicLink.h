// SPDX-FileCopyrightText: 2026 The Tampel developers
// SPDX-License-Identifier: MIT

#pragma once

#include <string>

namespace tampel::linux_save {

// Whether the last part of the path, through any ordinary links, is a magic
// link: one of the kernel's in /proc that leads to a file a process has open
// (/dev/stdout, /proc/self/fd/N), or to its folders. A magic link earlier in
// the path (/proc/self/cwd/r.tmv) makes no difference. The links' text is
// read only to tell.
bool LastPartIsMagicLink(const std::string& path);

}  // namespace tampel::linux_save
