// Shared by the fake's own sources.
#ifndef ZENT_TESTS_FAKE_INTERNAL_H_
#define ZENT_TESTS_FAKE_INTERNAL_H_

#include <string>

#include "fake_platform.h"

namespace fake {

void Journal(const std::string& entry);
// True when a rule scripts this call; *result then holds the scripted result.
bool Scripted(const char* function, const std::string& arg, int* result);
// "" for null, the text otherwise.
std::string Text(const char* text);
// True when p lies in the calling thread's stack, above the caller's frame marker.
bool OnStackAbove(const void* p, const void* marker);
// A name the record store would refuse as a section name.
bool BadSectionName(const char* name);
void ApplyTimedWrites();

}  // namespace fake

#endif  // ZENT_TESTS_FAKE_INTERNAL_H_
