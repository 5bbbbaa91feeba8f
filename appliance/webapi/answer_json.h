// The JSON form in which the host prints an answer:
//   success  {"success": true, "data": <the handler's value>}
//   error    {"success": false, "error": {"code": <code>, "data": <the handler's value>}}
// Texts are written as UTF-8, indented by two blanks, followed by a line feed.
#ifndef ZENT_WEBAPI_ANSWER_JSON_H_
#define ZENT_WEBAPI_ANSWER_JSON_H_

#include <json/json.h>

#include <string>

#include "webapi.h"

namespace zent_webapi {

// The answer as the JSON object above.
Json::Value AnswerToJson(const ZENT::APIAnswer& answer);

// The answer's JSON text, ending with a line feed.
std::string AnswerText(const ZENT::APIAnswer& answer);

}  // namespace zent_webapi

#endif  // ZENT_WEBAPI_ANSWER_JSON_H_
