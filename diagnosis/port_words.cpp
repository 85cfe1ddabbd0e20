/*
 * Turns the facts of a port, and of an open that failed, into words in the user's language. A
 * failed open takes two steps: open_failure_choice picks the message, its values and the group or
 * holders to name, with no language involved, and open_failure_words then writes them out.
 * open_failure_advice picks the remedy separately, but asks the same joining_group_helps, so
 * reason and advice agree on when a group is worth naming. Nothing is kept between calls.
 */
#include "diagnosis/port_words.h"

#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"

namespace diagnosis {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;
using ucommw32::OpenFailureKind;

// English first, then French. Both texts of a message need the same numbered places, since one
// list of values fills either.
constexpr Message kPseudoTerminal = {"pseudo-terminal", "pseudo-terminal"};
constexpr Message kUsb = {"USB adapter {1}", "adaptateur USB {1}"};
constexpr Message kUsbAcm = {"USB ACM device", "périphérique USB ACM"};
constexpr Message kSerial = {"serial port", "port série"};

// Brings its own separator, as it is appended to a finished reason.
constexpr Message kOwnedBy = {"; the device belongs to the group {1}",
                              " ; le périphérique appartient au groupe {1}"};
constexpr Message kHolder = {"{1} (process {2})", "{1} (processus {2})"};
constexpr Message kHoldersStart = {": ", " : "};
constexpr Message kAdviseScan = {
    "check the port name and the cable; tes2730-probe --scan lists the "
    "serial ports and finds the meter.",
    "vérifiez le nom du port et le câble ; tes2730-probe --scan liste les "
    "ports série et trouve le multimètre."};
// One value fills both places, so the sentence shows the group in the same shell-quoted form as
// the command.
constexpr Message kAdviseGroup = {
    "add yourself to the group {1}, then log out and in again: sudo usermod "
    "-aG {1} $USER",
    "ajoutez-vous au groupe {1}, puis fermez la session et rouvrez-la : "
    "sudo usermod -aG {1} $USER"};
constexpr Message kAdviseAccess = {
    "ask the administrator for access to the device.",
    "demandez à l'administrateur l'accès au périphérique."};
constexpr Message kAdviseClose = {
    "close the program that holds the port (or let it finish), then try "
    "again.",
    "fermez le programme qui tient le port (ou laissez-le finir), puis "
    "réessayez."};
constexpr Message kAdviseSerial = {
    "name a serial port instead; tes2730-probe --scan lists them.",
    "indiquez plutôt un port série ; tes2730-probe --scan les liste."};

}  // namespace

// An OpenFailureChoice points at these reasons rather than copying them, so they must outlive it.
// {1} is the error's name, except in kNotSerial, which takes the device: such a port is never
// opened and has no error to name.
constexpr Message kNoDevice = {"no such device ({1})",
                               "aucun périphérique de ce nom ({1})"};
constexpr Message kPermission = {"permission denied ({1})",
                                 "permission refusée ({1})"};
constexpr Message kHeld = {"the port is held by another program ({1})",
                           "le port est tenu par un autre programme ({1})"};
constexpr Message kNotSerial = {"{1} is not a serial device",
                                "{1} n'est pas un périphérique série"};
constexpr Message kRefused = {"the system refused it ({1})",
                              "le système l'a refusé ({1})"};

std::string port_kind_words(const ucommw32::ports::PortFacts& facts,
                            Language language) {
  switch (facts.kind) {
    case ucommw32::ports::PortKind::unknown: return "";
    case ucommw32::ports::PortKind::pseudo_terminal:
      return text(language, kPseudoTerminal);
    case ucommw32::ports::PortKind::usb:
      // The adapter names itself: outside text.
      return fill(text(language, kUsb), {text::visible(facts.product)});
    case ucommw32::ports::PortKind::usb_acm: return text(language, kUsbAcm);
    case ucommw32::ports::PortKind::serial: return text(language, kSerial);
  }
  return "";
}

OpenFailureChoice open_failure_choice(
    const ucommw32::OpenFailure& failure, const std::string& code,
    const ucommw32::ports::PortFacts& port,
    const ucommw32::ports::FailureFacts& why) {
  OpenFailureChoice choice;
  switch (failure.kind) {
    // No failure, no reason: the choice goes back as constructed.
    case OpenFailureKind::none: break;
    case OpenFailureKind::no_device:
      choice.reason = {&kNoDevice, {code}};
      break;
    case OpenFailureKind::permission:
      choice.reason = {&kPermission, {code}};
      // Naming a group the user should not or need not join misleads.
      if (joining_group_helps(why)) choice.group = text::visible(why.group);
      break;
    case OpenFailureKind::held:
      choice.reason = {&kHeld, {code}};
      // Handed on raw, unlike the group: processes_words makes the program names visible when it
      // writes them.
      choice.holders = why.holders;
      break;
    case OpenFailureKind::not_serial:
      choice.reason = {&kNotSerial, {text::visible(port.device)}};
      break;
    case OpenFailureKind::other: choice.reason = {&kRefused, {code}}; break;
  }
  return choice;
}

// Reason, then group, then holders. A held port with code EBUSY and one holder gives "the port is
// held by another program (EBUSY): cat (process 812)".
std::string open_failure_words(const OpenFailureChoice& choice,
                               Language language) {
  std::string words = fill(language, choice.reason);
  if (!choice.group.empty())
    words += fill(text(language, kOwnedBy), {choice.group});
  // An empty list would otherwise leave a colon with nothing after it.
  if (!choice.holders.empty())
    words += text(language, kHoldersStart) +
             processes_words(choice.holders, language);
  return words;
}

std::string open_failure_words(const ucommw32::OpenFailure& failure,
                               const std::string& code,
                               const ucommw32::ports::PortFacts& port,
                               const ucommw32::ports::FailureFacts& why,
                               Language language) {
  return open_failure_words(open_failure_choice(failure, code, port, why),
                            language);
}

std::string processes_words(
    const std::vector<ucommw32::ports::FailureFacts::Holder>& processes,
    Language language) {
  std::string words;
  for (const auto& process : processes) {
    // Empty only before the first process, since kHolder has text of its own even when a program's
    // name is empty.
    if (!words.empty()) words += ", ";
    // Any process sets its own name (prctl): outside text.
    words += fill(text(language, kHolder), {text::visible(process.program),
                                            std::to_string(process.process)});
  }
  return words;
}

bool joining_group_helps(const ucommw32::ports::FailureFacts& why) {
  // Group 0 is root's own, which no user should join for a port. The group needs both read and
  // write: mode 0660 leaves 060 and passes, 0640 leaves 040 and fails.
  return !why.group.empty() && why.group_id != 0 && (why.mode & 060) == 060;
}

std::string open_failure_advice(const ucommw32::OpenFailure& failure,
                                const ucommw32::ports::FailureFacts& why,
                                Language language) {
  switch (failure.kind) {
    case OpenFailureKind::permission:
      // Quoted from the raw name, not the visible form, because the user will paste this into a
      // shell.
      return joining_group_helps(why) ? fill(text(language, kAdviseGroup),
                                             {text::shell_quoted(why.group)})
                                      : text(language, kAdviseAccess);
    case OpenFailureKind::held: return text(language, kAdviseClose);
    case OpenFailureKind::not_serial: return text(language, kAdviseSerial);
    // Also answers for kind none, so ask only after a failed open.
    default: return text(language, kAdviseScan);
  }
}

}  // namespace diagnosis
