// Where the stand-in daemon of the tests writes what it received.
#ifndef ZENT_TESTS_CONTRACT_STANDIN_JOURNAL_H_
#define ZENT_TESTS_CONTRACT_STANDIN_JOURNAL_H_

namespace standin {

constexpr char kJournal[] = "/tmp/ddnsd_standin.journal";
constexpr char kProgramName[] = "ddnsd_standin";  // beside the test programs
constexpr char kModeVariable[] = "DDNSD_STANDIN_MODE";

}  // namespace standin

#endif  // ZENT_TESTS_CONTRACT_STANDIN_JOURNAL_H_
