/* The least work that writes the same Velmora.Idx as velindex, in plain C, for
 * comparison with it: for each area of a plan file, list its folder, open
 * each message file relative to the folder under its listed name, in number
 * order, read its first 146 bytes and write one 152-byte record; then the
 * area table; the file is written beside the target, synced and renamed into
 * place, as velindex replaces an index.
 *
 *   velindex-baseline OUTPUT SYSOP PLAN
 *
 * PLAN holds one area a line: KIND, a tab, the folder as the configuration
 * names it (the text the area key is summed over), a tab, the host folder.
 * Names are compared with ASCII case folding, which is all the benchmark's
 * generated data needs (its output is compared with velindex's by cmp). */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

enum { kRecordSize = 152, kHeaderBytes = 144, kPrefixBytes = 146, kLine = 4096 };

/* Per message number: 0 absent, else 1 + the case of ".MSG" (bit 2 'm', bit 1
 * 's', bit 0 'g' lower case); the smallest wins, as "5.MSG" before "5.msg". */
static unsigned char present[65536];
static unsigned char out_buffer[1 << 16];
static size_t out_used;
static int out_fd = -1;
static long long out_position;

static int flush_out(void) {
  size_t done = 0;
  while (done < out_used) {
    ssize_t n = write(out_fd, out_buffer + done, out_used - done);
    if (n <= 0) return -1;
    done += (size_t)n;
  }
  out_used = 0;
  return 0;
}

static int put(const void* data, size_t size) {
  if (out_used + size > sizeof out_buffer && flush_out() != 0) return -1;
  memcpy(out_buffer + out_used, data, size);
  out_used += size;
  out_position += (long long)size;
  return 0;
}

static void put_le32(unsigned char* at, uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = (unsigned char)(v >> (8 * i));
}

static int ascii_upper(int c) { return c >= 'a' && c <= 'z' ? c - 32 : c; }

static int32_t area_key(const char* path) {
  int32_t sum = 0;
  for (const unsigned char* p = (const unsigned char*)path; *p; ++p)
    sum += (int8_t)(unsigned char)ascii_upper(*p);
  return sum;
}

static int same_name(const char* field, size_t width, const char* name) {
  size_t n = strlen(name);
  size_t len = 0;
  while (len < width && field[len]) ++len;
  if (len != n) return 0;
  for (size_t i = 0; i < n; ++i)
    if (ascii_upper((unsigned char)field[i]) != ascii_upper((unsigned char)name[i])) return 0;
  return 1;
}

static int is_sysop(const char* field, const char* sysop) {
  return (sysop[0] && same_name(field, 36, sysop)) || same_name(field, 36, "sysop");
}

/* "N.MSG" in any case, N without leading zeros, 1..65535; returns the case code. */
static int message_name(const char* name, uint32_t* number) {
  uint32_t n = 0;
  const char* p = name;
  if (*p < '1' || *p > '9') return 0;
  while (*p >= '0' && *p <= '9') {
    n = n * 10 + (uint32_t)(*p++ - '0');
    if (n > 65535) return 0;
  }
  if (p[0] != '.' || ascii_upper(p[1]) != 'M' || ascii_upper(p[2]) != 'S' ||
      ascii_upper(p[3]) != 'G' || p[4] != 0)
    return 0;
  *number = n;
  return 1 + ((p[1] == 'm') << 2 | (p[2] == 's') << 1 | (p[3] == 'g'));
}

static int write_area(const char* host, const char* key_path, int echo, const char* sysop) {
  memset(present, 0, sizeof present);
  int dir_fd = open(host, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd < 0) return 0;
  DIR* listing = fdopendir(dup(dir_fd));
  if (listing) {
    struct dirent* entry;
    while ((entry = readdir(listing)) != NULL) {
      if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN) continue;
      uint32_t n;
      int code = message_name(entry->d_name, &n);
      if (!code || (echo && n == 1)) continue;
      if (!present[n] || code < present[n]) present[n] = (unsigned char)code;
    }
    closedir(listing);
  }
  const int32_t key = area_key(key_path);
  unsigned char record[kRecordSize];
  for (uint32_t n = 1; n < 65536; ++n) {
    if (!present[n]) continue;
    const int code = present[n] - 1;
    char name[16];
    snprintf(name, sizeof name, "%u.%c%c%c", n, code & 4 ? 'm' : 'M', code & 2 ? 's' : 'S',
             code & 1 ? 'g' : 'G');
    int fd = openat(dir_fd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) continue;
    unsigned char prefix[kPrefixBytes];
    memset(prefix, 0, sizeof prefix);
    size_t got = 0;
    while (got < sizeof prefix) {
      ssize_t r = read(fd, prefix + got, sizeof prefix - got);
      if (r <= 0) break;
      got += (size_t)r;
    }
    close(fd);
    put_le32(record, (uint32_t)key);
    record[4] = (unsigned char)(n & 0xFF);
    record[5] = (unsigned char)(n >> 8);
    memcpy(record + 6, prefix, kHeaderBytes);
    uint16_t flags = 0;
    if (is_sysop((const char*)prefix, sysop)) flags |= 0x8000;
    if (is_sysop((const char*)prefix + 36, sysop)) flags |= 0x4000;
    record[150] = (unsigned char)(flags & 0xFF);
    record[151] = (unsigned char)(flags >> 8);
    if (put(record, sizeof record) != 0) {
      close(dir_fd);
      return -1;
    }
  }
  close(dir_fd);
  return 0;
}

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: velindex-baseline OUTPUT SYSOP PLAN\n");
    return 2;
  }
  char sysop[256];
  snprintf(sysop, sizeof sysop, "%s", argv[2]);
  for (size_t n = strlen(sysop); n > 0 && (sysop[n - 1] == ' ' || sysop[n - 1] == '\t'); --n)
    sysop[n - 1] = 0;

  /* Two passes over the plan: the number of areas sizes the table, then each
   * area is written as its line is read, so nothing is kept per area. */
  FILE* plan = fopen(argv[3], "r");
  if (!plan) return 1;
  char line[kLine];
  int areas = 0;
  while (areas < 256 && fgets(line, sizeof line, plan))
    if (strchr(line, '\t')) ++areas;
  rewind(plan);

  char temporary[kLine];
  snprintf(temporary, sizeof temporary, "%s.XXXXXX", argv[1]);
  out_fd = mkstemp(temporary);
  if (out_fd < 0) return 1;
  unsigned char table[8 * 257];
  memset(table, 0, sizeof table);
  const size_t table_size = 8 * (size_t)(areas + 1);
  int failed = put("Ver1.21", 7) != 0 || put(table, table_size) != 0;
  for (int a = 0; a < areas && !failed && fgets(line, sizeof line, plan);) {
    line[strcspn(line, "\r\n")] = 0;
    char* key = strchr(line, '\t');
    char* host = key ? strchr(key + 1, '\t') : NULL;
    if (!key) continue;
    *key++ = 0;
    if (host) *host++ = 0;
    put_le32(table + 8 * a, (uint32_t)out_position);
    put_le32(table + 8 * a + 4, (uint32_t)area_key(key));
    failed = write_area(host ? host : "", key, line[0] == 'E', sysop) != 0;
    ++a;
  }
  fclose(plan);
  failed =
      failed || flush_out() != 0 || pwrite(out_fd, table, table_size, 7) != (ssize_t)table_size;
  failed = failed || fsync(out_fd) != 0;
  failed = close(out_fd) != 0 || failed;
  if (failed || rename(temporary, argv[1]) != 0) {
    unlink(temporary);
    return 1;
  }
  return 0;
}
