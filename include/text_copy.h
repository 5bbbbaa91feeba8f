// Bounded copy of a text into a fixed-size buffer, with the effect of "%s" printing
// bounded by the buffer size: at most size - 1 characters, always NUL-terminated.
// Deliberate cuts go through here, so the compiler's truncation warnings stay on.
#ifndef ZENT_TEXT_COPY_H_
#define ZENT_TEXT_COPY_H_

#include <cstddef>
#include <cstring>

inline void CopyText(char* buffer, size_t size, const char* text) {
  if (size == 0) return;
  size_t length = strnlen(text, size - 1);
  memcpy(buffer, text, length);
  buffer[length] = '\0';
}

#endif  // ZENT_TEXT_COPY_H_
