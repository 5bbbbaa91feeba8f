/*
 * Wraps an answer in its success or error envelope, then serialises that object as indented text.
 */
#include "answer_json.h"

namespace zent_webapi {

Json::Value AnswerToJson(const ZENT::APIAnswer& answer) {
  Json::Value out(Json::objectValue);
  out["success"] = answer.success;
  if (answer.success) {
    out["data"] = answer.data;
  } else {
    out["error"]["code"] = answer.code;
    out["error"]["data"] = answer.data;
  }
  return out;
}

std::string AnswerText(const ZENT::APIAnswer& answer) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "  ";
  writer["emitUTF8"] = true;
  return Json::writeString(writer, AnswerToJson(answer)) + "\n";
}

}  // namespace zent_webapi
