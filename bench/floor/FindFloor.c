/* SPDX-FileCopyrightText: 2026 The Tampel developers
 * SPDX-License-Identifier: MIT */

/* The floor for tampel-find's output: the same search (low side, natural
 * order) and the same bytes in each format, written as plainly fast as C
 * allows: numbers two digits at a time from a table into one buffer, written
 * out whenever a block of 64 KiB is full. The block stays in the cache; one
 * buffer for the whole output (22-64 MB) was several times slower, as each
 * fresh page costs a page fault, 10-20 us on the development machine, a
 * virtual machine.
 *
 *   tampel_find_floor report|csv|json LIST IF DEVIATION
 *
 * LIST holds one plain decimal a line (as bench/worst-case.dat does). A test
 * checks that the bytes are tampel-find's for the worst case. */
#include <inttypes.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kMaxCrystals = 300, kLastHarmonic = 11, kLongestLine = 96, kBlock = 64 * 1024 };
enum Format { kReport, kCsv, kJson };

static char pairs[200]; /* "00", "01", ..., "99" */

/* Writes value in plain decimal at out; returns the end. */
static char* PutNumber(char* out, int32_t value) {
    uint32_t left = value < 0 ? 0u - (uint32_t)value : (uint32_t)value;
    if (value < 0)
        *out++ = '-';
    /* The digits counted four at a time, then the last one to four. */
    int digits = 1;
    uint32_t rest = left;
    for (; rest >= 10000; rest /= 10000)
        digits += 4;
    digits += (rest >= 10) + (rest >= 100) + (rest >= 1000);
    char* end = out + digits;
    char* at = end;
    while (left >= 100) {
        at -= 2;
        memcpy(at, pairs + 2 * (left % 100), 2);
        left /= 100;
    }
    if (left >= 10)
        memcpy(at - 2, pairs + 2 * left, 2);
    else
        at[-1] = (char)('0' + left);
    return end;
}

static char* Put(char* out, const char* text) {
    const size_t size = strlen(text);
    memcpy(out, text, size);
    return out + size;
}

/* Writes buffer up to end to standard output; returns 0 on success. */
static int WriteOut(const char* buffer, const char* end) {
    for (const char* at = buffer; at < end;) {
        const ssize_t wrote = write(1, at, (size_t)(end - at));
        if (wrote <= 0)
            return -1;
        at += wrote;
    }
    return 0;
}

static int ReadList(const char* path, int32_t* freq) {
    FILE* file = fopen(path, "rb");
    if (file == NULL)
        return -1;
    int count = 0;
    int32_t value = 0;
    while (count < kMaxCrystals && fscanf(file, "%" SCNd32, &value) == 1)
        freq[count++] = value;
    fclose(file);
    return count;
}

int main(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const enum Format format = strcmp(argv[1], "csv") == 0    ? kCsv
                               : strcmp(argv[1], "json") == 0 ? kJson
                                                              : kReport;
    int32_t freq[kMaxCrystals];
    const int count = ReadList(argv[2], freq);
    const int32_t intermediate = (int32_t)atol(argv[3]);
    const int32_t deviation = (int32_t)atol(argv[4]);
    if (count < 0)
        return 1;
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = (char)('0' + i / 10);
        pairs[2 * i + 1] = (char)('0' + i % 10);
    }

    static char buffer[kBlock + 2 * kLongestLine];
    char* out = buffer;
    if (format == kCsv) {
        out = Put(out, "harmonic,rx_hz,tx_hz,deviation_hz\r\n");
    } else if (format == kJson) {
        out = PutNumber(Put(out, "{\"if_hz\":"), intermediate);
        out = PutNumber(Put(out, ",\"max_deviation_hz\":"), deviation);
        out = Put(out, ",\"side\":\"low\",\"matches\":[\n");
    }
    int first = 1;
    for (int n = 1; n <= kLastHarmonic; ++n) {
        int headed = 0;
        for (int i = 0; i < count; ++i) {
            const int64_t ideal = (int64_t)n * freq[i] - intermediate;
            for (int j = 0; j < count; ++j) {
                const int32_t rx = freq[j];
                if (rx < ideal - deviation || rx > ideal + deviation)
                    continue;
                const int32_t off = (int32_t)(rx - ideal); /* within the deviation */
                if (format == kReport) {
                    if (!headed) {
                        /* "                N Гармоника" in Windows-1251 */
                        out = PutNumber(Put(out, "                "), n);
                        out = Put(out, " \xC3\xE0\xF0\xEC\xEE\xED\xE8\xEA\xE0\r\n");
                        headed = 1;
                    }
                    out = PutNumber(Put(out, "RX->"), rx);
                    out = PutNumber(Put(out, "     TX->"), freq[i]);
                    out = Put(out, "\r\n");
                } else if (format == kCsv) {
                    out = PutNumber(out, n);
                    *out++ = ',';
                    out = PutNumber(out, rx);
                    *out++ = ',';
                    out = PutNumber(out, freq[i]);
                    *out++ = ',';
                    out = PutNumber(out, off);
                    out = Put(out, "\r\n");
                } else {
                    if (!first)
                        out = Put(out, ",\n");
                    out = PutNumber(Put(out, "{\"harmonic\":"), n);
                    out = PutNumber(Put(out, ",\"rx_hz\":"), rx);
                    out = PutNumber(Put(out, ",\"tx_hz\":"), freq[i]);
                    out = PutNumber(Put(out, ",\"deviation_hz\":"), off);
                    *out++ = '}';
                }
                first = 0;
                if (out - buffer >= kBlock) {
                    if (WriteOut(buffer, out) != 0)
                        return 1;
                    out = buffer;
                }
            }
        }
    }
    if (format == kJson)
        out = Put(out, first ? "]}\n" : "\n]}\n");
    return WriteOut(buffer, out) == 0 ? 0 : 1;
}
