// Every serial port at once, each in a process of its own.
#include <string>
#include <vector>

#include "probe/children.h"
#include "probe/console.h"
#include "probe/modes.h"
#include "probe/ports.h"
#include "probe/texts.h"
#include "text/console.h"
#include "text/visible.h"
#include "ucommw32/device_names.h"

namespace probe {
namespace {

// Each port needs one deadline; this bounds a child that hangs.
constexpr uint32_t kChildTimeoutMs = 10000;

constexpr Message kScanning = {"Serial ports, all probed at once ({1}):",
                               "Ports série, tous sondés à la fois ({1}) :"};
constexpr Message kNoPorts = {"No serial port found.",
                              "Aucun port série trouvé."};
constexpr Message kNoAnswer = {"\"{1}\": the probe did not finish",
                               "\"{1}\" : la sonde n'a pas abouti"};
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

// Some ports did not open: a held or refused one may be the meter's, which
// the advice on power and cables would not mend.
constexpr Message kDidNotOpen = {
    "Did not open: {1} (the lines above say why). A port that another "
    "program holds, or that is refused to you, may be the meter's: close "
    "that program or get access to the port, then scan again.",
    "Pas ouverts : {1} (les lignes ci-dessus disent pourquoi). Un port "
    "qu'un autre programme tient, ou qui vous est refusé, peut être celui du "
    "multimètre : fermez ce programme ou obtenez l'accès au port, puis "
    "relancez la recherche."};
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
  const std::vector<std::string> names = ports::list_ports();
  if (names.empty()) {
    text::write_out(std::string(text(language, kNoPorts)) + "\n");
    return 3;
  }
  text::write_out(
      fill(text(language, kScanning), {std::to_string(names.size())}) + "\n");
  std::vector<std::vector<std::string>> runs;
  for (const std::string& name : names) {
    runs.push_back({"--brief", "--port", name, "--lang",
                    language == Language::fr ? "fr" : "en"});
  }
  const std::vector<children::ChildResult> results =
      children::run_all(runs, kChildTimeoutMs);

  int found = -1;
  int unusable = -1;       // the first port that answered 5 bytes of no reading
  std::string not_opened;  // the ports that did not open, for the advice
  for (size_t i = 0; i < names.size(); ++i) {
    std::string line = results[i].output;
    if (line.empty()) {
      line = fill(text(language, kNoAnswer), {text::visible(names[i])}) + "\n";
    }
    text::write_out("  " + line);
    if (results[i].status == 0 && found < 0) found = static_cast<int>(i);
    if (results[i].status == 4 && unusable < 0) unusable = static_cast<int>(i);
    if (results[i].status == 1) {
      not_opened +=
          (not_opened.empty() ? "\"" : ", \"") + text::visible(names[i]) + "\"";
    }
  }
  std::string no_uart;
  for (const std::string& name : ports::names_without_uart()) {
    no_uart += (no_uart.empty() ? "\"" : ", \"") + text::visible(name) + "\"";
  }
  if (!no_uart.empty()) {
    text::write_out(fill(text(language, kNoUart), {no_uart}) + "\n");
  }
  if (found < 0) {
    // Something answered (a meter on HOLD, say): its line tells more than
    // advice on power and cables.
    std::string advice;
    if (unusable >= 0) {
      advice = fill(text(language, kNoReading),
                    {text::visible(names[static_cast<size_t>(unusable)])});
    } else if (!not_opened.empty()) {
      advice = fill(text(language, kDidNotOpen), {not_opened}) + "\n" +
               text(language, kNoneOfTheOpenFound);
    } else {
      advice = text(language, kNotFound);
    }
    text::write_out(advice + "\n");
    return 3;
  }
  const std::string& name = names[static_cast<size_t>(found)];
  std::string advice;
  if (is_com1(name)) {
    advice = fill(text(language, kFoundAtCom1), {text::visible(name)});
  } else if (ports::pointing() == ports::Pointing::environment) {
    // One word to paste, whatever the path holds.
    advice = fill(text(language, kFoundEnvironment),
                  {text::visible(name),
                   text::shell_quoted(ports::describe(name).device)});
  } else {
    advice = fill(text(language, kFoundDeviceManager), {text::visible(name)});
  }
  text::write_out(advice + "\n");
  return 0;
}

}  // namespace probe
