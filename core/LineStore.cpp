#include "LineStore.h"

namespace tampel {

void LineStore::AddLine(std::string_view line) {
    text_.append(line.data(), line.size());
    text_.append("\r\n", 2);
    ends_.push_back(text_.size());
}

void LineStore::Clear() {
    text_.clear();
    ends_.clear();
}

std::string_view LineStore::Line(std::size_t i) const {
    const std::uint64_t begin = i == 0 ? 0 : ends_[i - 1];
    return {text_.data() + begin, static_cast<std::size_t>(ends_[i] - begin - 2)};
}

}  // namespace tampel
