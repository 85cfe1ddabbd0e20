// Every serial port at once, each device in a thread of its own.
#include <string>
#include <thread>
#include <vector>

#include "probe/examine.h"
#include "probe/exit_status.h"
#include "probe/modes.h"
#include "probe/texts.h"
#include "text/console.h"
#include "text/visible.h"
#include "ucommw32/device_names.h"
#include "ucommw32/ports.h"

namespace probe {
namespace {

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
    "COM1={2} dans son environnement (comme celui du lanceur du "
    "programme de mesure)."};
constexpr Message kFoundDeviceManager = {
    "The meter answers on {1}. The driver always uses COM1: in Device "
    "Manager, under Ports (COM & LPT), open this adapter's Properties, then "
    "Port Settings, Advanced, and choose COM1 as its COM port number (free "
    "COM1 first if another device has it).",
    "Le multimètre répond sur {1}. Le pilote utilise toujours COM1 : dans "
    "le Gestionnaire de périphériques, sous Ports (COM et LPT), ouvrez les "
    "Propriétés de cet adaptateur, puis Paramètres du port, Avancé, et "
    "choisissez COM1 comme numéro de port COM (libérez d'abord COM1 si un "
    "autre périphérique l'occupe)."};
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

}  // namespace

int scan(Language language) {
  const std::vector<std::string> names = ucommw32::ports::list_ports();
  if (names.empty()) {
    text::write_out(std::string(text(language, kNoPorts)) + "\n");
    return status_code(ExitStatus::no_reading);
  }
  // Each device once, under every name that points at it: a second open
  // of it would find the first one's lock.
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
  text::write_out(
      fill(text(language, kScanning), {std::to_string(aliases.size())}) + "\n");
  // One thread per device, each with a link of its own, so that all wait
  // out one deadline together; none waits past it.
  std::vector<Examined> results(aliases.size());
  std::vector<std::thread> threads;
  for (size_t i = 0; i < aliases.size(); ++i) {
    threads.emplace_back([&results, &aliases, i] {
      results[i] = examine(aliases[i].front(),
                           {Patience::deadline_only, Prelude::request_at_once});
    });
  }
  for (std::thread& thread : threads) thread.join();

  int found = -1;
  int unusable = -1;       // the first port that answered 5 bytes of no reading
  std::string not_opened;  // the ports that did not open, for the advice
  bool held_or_refused = false;
  bool any_opened = false;
  for (size_t i = 0; i < results.size(); ++i) {
    text::write_out("  " + brief_line(results[i], aliases[i], language) + "\n");
    const ExitStatus status = exit_status(results[i].cause);
    if (status == ExitStatus::reading && found < 0) found = static_cast<int>(i);
    if (status == ExitStatus::not_a_reading && unusable < 0) {
      unusable = static_cast<int>(i);
    }
    if (status == ExitStatus::not_opened) {
      not_opened += (not_opened.empty() ? "" : ", ") + quoted_names(aliases[i]);
      const ucommw32::OpenFailureKind kind = results[i].failure.kind;
      if (kind == ucommw32::OpenFailureKind::held ||
          kind == ucommw32::OpenFailureKind::permission) {
        held_or_refused = true;
      }
    } else {
      any_opened = true;
    }
  }
  const std::string no_uart =
      quoted_names(ucommw32::ports::names_without_uart());
  if (!no_uart.empty()) {
    text::write_out(fill(text(language, kNoUart), {no_uart}) + "\n");
  }
  if (found < 0) {
    // Something answered (a meter on HOLD, say): its line tells more than
    // advice on power and cables.
    std::string advice;
    if (unusable >= 0) {
      advice =
          fill(text(language, kNoReading),
               {text::visible(aliases[static_cast<size_t>(unusable)].front())});
    } else if (!not_opened.empty()) {
      advice = fill(text(language, kDidNotOpen), {not_opened});
      if (held_or_refused) advice += text(language, kHeldOrRefused);
      advice += "\n";
      advice += any_opened ? text(language, kNoneOfTheOpenFound)
                           : text(language, kNotFound);
    } else {
      advice = text(language, kNotFound);
    }
    text::write_out(advice + "\n");
    return status_code(ExitStatus::no_reading);
  }
  const std::string& name = aliases[static_cast<size_t>(found)].front();
  std::string advice;
  if (is_com1(name)) {
    advice = fill(text(language, kFoundAtCom1), {text::visible(name)});
  } else if (ucommw32::ports::pointing() ==
             ucommw32::ports::Pointing::environment) {
    advice = fill(text(language, kFoundEnvironment),
                  {text::visible(name),
                   text::shell_quoted(ucommw32::ports::describe(name).device)});
  } else {
    advice = fill(text(language, kFoundDeviceManager), {text::visible(name)});
  }
  text::write_out(advice + "\n");
  return status_code(ExitStatus::reading);
}

}  // namespace probe
