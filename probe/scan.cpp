// Every serial port at once, each device in a thread of its own.
#include <string>
#include <thread>
#include <vector>

#include "diagnosis/cause.h"
#include "diagnosis/examine.h"
#include "meter/timed_exchange.h"
#include "probe/modes.h"
#include "process/exit_status.h"
#include "text/console.h"
#include "text/language.h"
#include "text/message.h"
#include "text/visible.h"
#include "ucommw32/device_names.h"
#include "ucommw32/ports.h"

namespace probe {
namespace {

using text::fill;
using text::Language;
using text::Message;
using text::text;

constexpr Message kScanning = {"Serial ports, all probed at once ({1}):",
                               "Ports série, tous sondés à la fois ({1}) :"};
constexpr Message kNoPorts = {"No serial port found.",
                              "Aucun port série trouvé."};
constexpr Message kFoundAtCom1 = {
    "The meter answers on {1}, the port the driver uses: nothing to change.",
    "Le multimètre répond sur {1}, le port qu'utilise le pilote : rien à "
    "changer."};
constexpr Message kFoundEnvironment = {
    "The meter answers on {1}. Point the driver at it by starting it with "
    "COM1={2} in its environment (for example in the host program's "
    "launcher).",
    "Le multimètre répond sur {1}. Dirigez-y le pilote en le lançant avec "
    "COM1={2} dans son environnement (notamment dans le lanceur du "
    "programme de mesure)."};
// Renumbering the adapter as COM1 in Device Manager needs an
// administrator's rights, which lab PCs seldom give; a user's own variable
// needs none.
constexpr Message kFoundUserVariable = {
    "The meter answers on {1}. Point the driver at it with your user "
    "variable COM1, which needs no administrator rights: run setx COM1 {2} "
    "in a command prompt, then start the host program again. There is no "
    "need to renumber the adapter as COM1 in Device Manager.",
    "Le multimètre répond sur {1}. Dirigez-y le pilote par votre variable "
    "d'utilisateur COM1, qui ne demande aucun droit d'administrateur : "
    "lancez setx COM1 {2} dans une invite de commandes, puis relancez le "
    "programme de mesure. Inutile de renuméroter l'adaptateur en COM1 dans "
    "le Gestionnaire de périphériques."};
constexpr Message kNoReading = {
    "A device answers on {1}, but with no reading the driver can use: see "
    "its line above.",
    "Un appareil répond sur {1}, mais sans lecture utilisable par le "
    "pilote : voir sa ligne ci-dessus."};
constexpr Message kNotFound = {
    "No port answered like the meter: check that it is switched on, that "
    "its serial output is on and that the cable is plugged in.",
    "Aucun port n'a répondu comme le multimètre : vérifiez qu'il est "
    "allumé, que sa sortie série est en marche et que le câble est "
    "branché."};

// A technician who wired the meter to ttyS1 must learn why it is missing.
constexpr Message kNoUart = {
    "No UART behind {1}: the kernel registers these names whether or not "
    "the hardware is there, so they are not ports.",
    "Aucun UART derrière {1} : le noyau enregistre ces noms que le matériel "
    "soit là ou non, ce ne sont donc pas des ports."};

constexpr Message kDidNotOpen = {
    "Did not open: {1} (the lines above say why).",
    "Pas ouverts : {1} (les lignes ci-dessus disent pourquoi)."};
// A held or refused port may be the meter's, which the advice on power and
// cables would not mend; a missing one is not.
constexpr Message kHeldOrRefused = {
    " A port that another program holds, or that is refused to you, may be "
    "the meter's: close that program or get access to the port, then scan "
    "again.",
    " Un port qu'un autre programme tient, ou qui vous est refusé, peut être "
    "celui du multimètre : fermez ce programme ou obtenez l'accès au port, "
    "puis relancez la recherche."};
constexpr Message kNoneOfTheOpenFound = {
    "No port that opened answered like the meter: check that it is switched "
    "on, that its serial output is on and that the cable is plugged in.",
    "Aucun des ports ouverts n'a répondu comme le multimètre : vérifiez "
    "qu'il est allumé, que sa sortie série est en marche et que le câble "
    "est branché."};

bool is_com1(const std::string& name) {
  return ucommw32::com_port_number(name) == 1;
}

// Each device once, under every name that points at it: a second open of
// it would find the first one's lock.
std::vector<std::vector<std::string>> devices(
    const std::vector<std::string>& names) {
  std::vector<std::string> identities;
  std::vector<std::vector<std::string>> aliases;
  for (const std::string& name : names) {
    const std::string identity = ucommw32::ports::describe(name).identity;
    size_t i = 0;
    while (i < identities.size() && identities[i] != identity) ++i;
    if (i == identities.size()) {
      identities.push_back(identity);
      aliases.emplace_back();
    }
    aliases[i].push_back(name);
  }
  return aliases;
}

// One thread per device, each with a link of its own, so that all wait out
// one deadline together; none waits past it. Each listens first, as the
// diagnosis does: a reply another program left on its way is then told
// from the meter's own.
std::vector<diagnosis::Examined> examine_all(
    const std::vector<std::vector<std::string>>& aliases) {
  std::vector<diagnosis::Examined> results(aliases.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < aliases.size(); ++i) {
    threads.emplace_back([&results, &aliases, i] {
      results[i] = diagnosis::examine(aliases[i].front(),
                                      {meter::Patience::deadline_only,
                                       meter::Prelude::listen_first,
                                       {},
                                       meter::kAfterReplyMs});
    });
  }
  for (std::thread& thread : threads) thread.join();
  return results;
}

// What the devices' lines add up to, for the advice after them.
struct Findings {
  int found = -1;          // the first device with a reading
  int unusable = -1;       // the first that answered 5 bytes of no reading
  std::string not_opened;  // the ports that did not open, for the advice
  bool held_or_refused = false;
  bool any_opened = false;
};

// Writes one line per device and gathers what they show.
Findings report_devices(const std::vector<diagnosis::Examined>& results,
                        const std::vector<std::vector<std::string>>& aliases,
                        Language language) {
  Findings findings;
  for (size_t i = 0; i < results.size(); ++i) {
    text::write_out("  " + brief_line(results[i], aliases[i], language) + "\n");
    const process::ExitStatus status = diagnosis::exit_status(results[i].cause);
    if (status == process::ExitStatus::reading && findings.found < 0) {
      findings.found = static_cast<int>(i);
    }
    if (status == process::ExitStatus::not_a_reading && findings.unusable < 0) {
      findings.unusable = static_cast<int>(i);
    }
    if (status == process::ExitStatus::not_opened) {
      findings.not_opened +=
          (findings.not_opened.empty() ? "" : ", ") + quoted_names(aliases[i]);
      const ucommw32::OpenFailureKind kind = results[i].failure.kind;
      if (kind == ucommw32::OpenFailureKind::held ||
          kind == ucommw32::OpenFailureKind::permission) {
        findings.held_or_refused = true;
      }
    } else {
      findings.any_opened = true;
    }
  }
  return findings;
}

// The advice when no device gave a reading.
std::string not_found_advice(
    const Findings& findings,
    const std::vector<std::vector<std::string>>& aliases, Language language) {
  // Something answered (a meter on HOLD, say): its line tells more than
  // advice on power and cables.
  if (findings.unusable >= 0) {
    const size_t unusable = static_cast<size_t>(findings.unusable);
    return fill(text(language, kNoReading),
                {text::visible(aliases[unusable].front())});
  }
  if (findings.not_opened.empty()) return text(language, kNotFound);
  std::string advice = fill(text(language, kDidNotOpen), {findings.not_opened});
  if (findings.held_or_refused) advice += text(language, kHeldOrRefused);
  advice += "\n";
  advice += findings.any_opened ? text(language, kNoneOfTheOpenFound)
                                : text(language, kNotFound);
  return advice;
}

// How to point the driver at the port where the meter answers.
std::string found_advice(const std::string& name, Language language) {
  if (is_com1(name)) {
    return fill(text(language, kFoundAtCom1), {text::visible(name)});
  }
  const std::string value = ucommw32::ports::pointing_value(name);
  if (ucommw32::ports::pointing() == ucommw32::ports::Pointing::environment) {
    return fill(text(language, kFoundEnvironment),
                {text::visible(name), text::shell_quoted(value)});
  }
  return fill(text(language, kFoundUserVariable),
              {text::visible(name), text::visible(value)});
}

}  // namespace

int scan(Language language) {
  const std::vector<std::string> names = ucommw32::ports::list_ports();
  if (names.empty()) {
    text::write_out(std::string(text(language, kNoPorts)) + "\n");
    return process::status_code(process::ExitStatus::no_reading);
  }
  const std::vector<std::vector<std::string>> aliases = devices(names);
  text::write_out(
      fill(text(language, kScanning), {std::to_string(aliases.size())}) + "\n");
  const Findings findings =
      report_devices(examine_all(aliases), aliases, language);
  const std::string no_uart =
      quoted_names(ucommw32::ports::names_without_uart());
  if (!no_uart.empty()) {
    text::write_out(fill(text(language, kNoUart), {no_uart}) + "\n");
  }
  if (findings.found < 0) {
    text::write_out(not_found_advice(findings, aliases, language) + "\n");
    return process::status_code(process::ExitStatus::no_reading);
  }
  const size_t found = static_cast<size_t>(findings.found);
  text::write_out(found_advice(aliases[found].front(), language) + "\n");
  return process::status_code(process::ExitStatus::reading);
}

}  // namespace probe
