#!/usr/bin/env bash
# The symbols the module exports, and the one it leaves to the account library.
set -euo pipefail
lib=$1
defined=$(nm -D --defined-only "$lib" | awk '{print $3}')
undefined=$(nm -D --undefined-only "$lib" | awk '{print $2}')
# Demangled once: a `c++filt | grep -q` pipeline under pipefail fails at random when grep
# stops reading early and c++filt dies of SIGPIPE.
demangled=$(c++filt <<<"$defined")
undefined_demangled=$(c++filt <<<"$undefined")
status=0
expect_defined() {
  if ! grep -qxF -- "$1" <<<"$defined"; then
    echo "not exported: $1 ($(c++filt "$1"))"
    status=1
  fi
}
expect_defined GetAPITable
expect_defined gTable
for entry in update create_record delete_record set_record test_record list_record \
             register_account register_hostname send_verified_mail list_domain \
             get_ostrum_account list_provider list_extIP; do
  sym=$(grep -E "^_Z[0-9]+DDNS_${entry}P" <<<"$defined" || true)
  if [ -z "$sym" ]; then
    echo "entry point not exported: DDNS_${entry}"
    status=1
  fi
done
members=(update createRecord deleteRecord setRecord testRecord listRecord registerHostname
         sendVerifiedMail list_domain getOstrumAccount listProvider listExtIP enumSection
         getRecordStatus dbgShowRecord getRecordParam SetStatusFile setSelectedDDNS
         setDDNSEnable DDNSServiceStart DDNSServiceStop setDefaultDDNS hupRelayd
         countUpdateNum setHeartbeatd getSN)
for m in "${members[@]}"; do
  if ! grep -q "^DDNSHandler::${m}(" <<<"$demangled"; then
    echo "member not exported: DDNSHandler::${m}"
    status=1
  fi
done
if [ "$(grep -c '^DDNSHandler::countUpdateNum(' <<<"$demangled")" -ne 2 ]; then
  echo "both overloads of countUpdateNum must be exported"
  status=1
fi
if grep -q '^DDNSHandler::registerAccount(' <<<"$demangled"; then
  echo "DDNSHandler::registerAccount must not be defined by the module"
  status=1
fi
if ! grep -q '^DDNSHandler::registerAccount(' <<<"$undefined_demangled"; then
  echo "DDNSHandler::registerAccount must stay undefined in the module"
  status=1
fi
exit $status
