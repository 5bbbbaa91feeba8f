// The "id" parameter of the delete and update methods: one record id as a JSON
// text, or an array of them.
#ifndef ZENT_MANAGE_ID_PARAM_H_
#define ZENT_MANAGE_ID_PARAM_H_

#include <json/json.h>

// True when every element of the array is a text (an empty array included). An
// element of another type cannot be read as a record id, so a request holding one
// is refused before any record is touched.
inline bool AllTexts(const Json::Value& array) {
  for (Json::ArrayIndex i = 0; i < array.size(); ++i) {
    if (!array[i].isString()) return false;
  }
  return true;
}

#endif  // ZENT_MANAGE_ID_PARAM_H_
