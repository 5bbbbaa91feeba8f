/*
 * Collects a handler's answers in call order; both setters go through Record, which also notifies
 * the optional observer.
 */
#include "webapi.h"

namespace ZENT {

APIResponse::APIResponse() : observer_(nullptr), observerContext_(nullptr) {}

APIResponse::~APIResponse() = default;

void APIResponse::SetSuccess(const Json::Value& data) { Record(true, 0, data); }

void APIResponse::SetError(int code, const Json::Value& data) { Record(false, code, data); }

const std::vector<APIAnswer>& APIResponse::GetAnswers() const { return answers_; }

bool APIResponse::HasAnswer() const { return !answers_.empty(); }

// Call only when HasAnswer is true: back() on an empty vector is undefined.
const APIAnswer& APIResponse::GetLastAnswer() const { return answers_.back(); }

void APIResponse::SetObserver(Observer observer, void* context) {
  observer_ = observer;
  observerContext_ = context;
}

void APIResponse::Record(bool success, int code, const Json::Value& data) {
  answers_.push_back(APIAnswer{success, code, data});
  // The answer is stored first, so the observer already finds it through GetLastAnswer.
  if (observer_ != nullptr) observer_(answers_.back(), observerContext_);
}

}  // namespace ZENT
