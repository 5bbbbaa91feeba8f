// A loopback simulator of the maker's DDNS service for the tests: it speaks the
// protocol of appliance/ddns/service/zentrova_protocol.h over HTTPS on 127.0.0.1.
//
//   zentrova_sim --cert PEM --key PEM --port-file FILE --log FILE [--script FILE]
//                [--lifetime SECONDS]
//
// It listens on a free port, writes the port to FILE once it serves, and stops on
// SIGTERM or SIGINT or after --lifetime seconds (120 by default), whichever comes
// first. POST (any path) takes one operation; GET /checkip answers the caller's
// address as a check-address service does.
//
// Request log: one JSON line per request, {"method", "path", "op", "body"}, with a
// password replaced by "password_length" so that the log never holds one.
//
// Script: a JSON object read afresh for every request, keyed by operation name (or
// "checkip"); each entry may hold "status" (HTTP status, 200), "body" (the answer
// text as is) or "json" (an answer value), and "delay_ms" (a wait before
// answering). An operation without an entry gets the default answer below.
#include <httplib.h>
#include <json/json.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "zentrova_protocol.h"

namespace {

struct Options {
  std::string cert;
  std::string key;
  std::string portFile;
  std::string log;
  std::string script;
  int lifetime = 120;
};

std::string Compact(const Json::Value& value) {
  Json::StreamWriterBuilder writer;
  writer["indentation"] = "";
  return Json::writeString(writer, value);
}

bool Parse(const std::string& text, Json::Value* value) {
  Json::CharReaderBuilder builder;
  std::istringstream stream(text);
  std::string errors;
  return Json::parseFromStream(builder, stream, value, &errors);
}

Json::Value Report(int code, const char* text) {
  Json::Value answer;
  answer[zentrova::kReport][zentrova::kReportCode] = code;
  answer[zentrova::kReport][zentrova::kReportText] = text;
  return answer;
}

// The answer of the unscripted service.
Json::Value DefaultAnswer(const std::string& op, const Json::Value& request) {
  if (op == zentrova::kOpRegisterHostname) return Report(zentrova::kCodeDone, "Logged in");
  if (op == zentrova::kOpListDomain) {
    Json::Value domains(Json::arrayValue);
    domains.append("zentrova.net");
    domains.append("zentrova.org");
    return domains;
  }
  if (op == zentrova::kOpSendVerifiedMail) return Report(zentrova::kCodeDone, "Mail sent");
  if (op == zentrova::kOpHeartbeatPulse || op == zentrova::kOpHeartbeatStop) {
    return Report(zentrova::kCodeDone, "Noted");
  }
  if (op == zentrova::kOpRegisterAccount) {
    if (!request[zentrova::kEmail].isString() || !request[zentrova::kPassword].isString()) {
      return Report(zentrova::kCodeMalformed, "E-mail address and password are required");
    }
    Json::Value answer = Report(zentrova::kCodeDone, "Registered");
    answer[zentrova::kAccountId] = "ZA-1001";
    return answer;
  }
  return Report(zentrova::kCodeMalformed, "Unknown operation");
}

class Simulator {
 public:
  explicit Simulator(const Options& options) : options_(options) {}

  void Log(const httplib::Request& request, const std::string& op, Json::Value body) {
    if (body.isObject() && body.isMember(zentrova::kPassword)) {
      const Json::Value& password = body[zentrova::kPassword];
      body["password_length"] =
          password.isString() ? static_cast<int>(password.asString().size()) : -1;
      body.removeMember(zentrova::kPassword);
    }
    Json::Value line;
    line["method"] = request.method;
    line["path"] = request.path;
    line["op"] = op;
    line["body"] = body;
    std::lock_guard<std::mutex> hold(logLock_);
    std::ofstream out(options_.log, std::ios::app);
    out << Compact(line) << "\n";
  }

  // Answers from the script entry of op, or with the fallback text.
  void Answer(const std::string& op, const std::string& fallback, httplib::Response& response) {
    Json::Value entry = ScriptEntry(op);
    if (entry.isMember("delay_ms")) {
      std::this_thread::sleep_for(std::chrono::milliseconds(entry["delay_ms"].asInt()));
    }
    response.status = entry.isMember("status") ? entry["status"].asInt() : 200;
    if (entry["body"].isString()) {
      response.set_content(entry["body"].asString(), "application/json");
    } else if (entry.isMember("json")) {
      response.set_content(Compact(entry["json"]), "application/json");
    } else {
      response.set_content(fallback, "application/json");
    }
  }

 private:
  Json::Value ScriptEntry(const std::string& op) {
    Json::Value script;
    if (options_.script.empty()) return Json::Value(Json::objectValue);
    std::ifstream in(options_.script);
    std::stringstream text;
    text << in.rdbuf();
    if (!Parse(text.str(), &script) || !script.isObject() || !script[op].isObject()) {
      return Json::Value(Json::objectValue);
    }
    return script[op];
  }

  Options options_;
  std::mutex logLock_;
};

bool ReadOptions(int argc, char** argv, Options* options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    std::string value = argv[i + 1];
    if (name == "--cert") {
      options->cert = value;
    } else if (name == "--key") {
      options->key = value;
    } else if (name == "--port-file") {
      options->portFile = value;
    } else if (name == "--log") {
      options->log = value;
    } else if (name == "--script") {
      options->script = value;
    } else if (name == "--lifetime") {
      options->lifetime = atoi(value.c_str());
    } else {
      return false;
    }
  }
  return !options->cert.empty() && !options->key.empty() && !options->portFile.empty() &&
         !options->log.empty() && options->lifetime > 0;
}

void WritePort(const std::string& path, int port) {
  std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary);
    out << port << "\n";
  }
  std::rename(temporary.c_str(), path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ReadOptions(argc, argv, &options)) {
    fprintf(stderr,
            "usage: zentrova_sim --cert PEM --key PEM --port-file FILE --log FILE "
            "[--script FILE] [--lifetime SECONDS]\n");
    return 2;
  }

  // The stop signals are taken by a thread of their own, which stops the server.
  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stops, nullptr);

  httplib::SSLServer server(options.cert.c_str(), options.key.c_str());
  if (!server.is_valid()) {
    fprintf(stderr, "zentrova_sim: cannot load the certificate or key\n");
    return 1;
  }
  Simulator simulator(options);

  server.Post(".*", [&](const httplib::Request& request, httplib::Response& response) {
    Json::Value body;
    std::string op;
    if (Parse(request.body, &body) && body.isObject() && body[zentrova::kOp].isString()) {
      op = body[zentrova::kOp].asString();
    } else {
      body = request.body;
    }
    simulator.Log(request, op, body);
    simulator.Answer(op, Compact(DefaultAnswer(op, body)), response);
  });
  server.Get("/checkip", [&](const httplib::Request& request, httplib::Response& response) {
    simulator.Log(request, "checkip", Json::Value());
    simulator.Answer("checkip", request.remote_addr + "\n", response);
  });

  int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    fprintf(stderr, "zentrova_sim: cannot listen on 127.0.0.1\n");
    return 1;
  }

  std::thread stopper([&] {
    timespec limit{options.lifetime, 0};
    sigtimedwait(&stops, nullptr, &limit);
    server.stop();
  });
  std::atomic<bool> finished(false);
  // The port is announced once the server accepts: until then a test waits.
  std::thread announcer([&] {
    while (!server.is_running() && !finished) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!finished) WritePort(options.portFile, port);
  });
  server.listen_after_bind();
  finished = true;
  announcer.join();
  pthread_kill(stopper.native_handle(), SIGTERM);
  stopper.join();
  return 0;
}
