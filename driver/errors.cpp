/*
 * Prints, on a line of its own, the fixed message for an error code, or the help screen, and then
 * ends the run with exit code 1. For codes that name something, the message also quotes the token
 * in TESTA or the output name in OUTFILE, so those globals must already be set. Before ending, ERR
 * closes an open output file, so that the report lines it had taken reach the file.
 */
#include "driver/errors.h"

#include "driver/state.h"
#include "platform/platform.h"
#include "zazaz32/os_prog.h"

namespace {

// Column 1 means the cursor is already at a line start; otherwise the partial line is ended so the
// message never joins earlier output.
void start_fresh_line() {
  if (con_column() != 1) con_put_line("");
}

// A parameter quoted in a message, shown byte for byte, then the line end.
void quote_line(const Str255& text) {
  con_put_literal(text);
  con_put_line("");
}

}  // namespace

void ERR(int code) {
  start_fresh_line();
  switch (code) {
    case kErrBadNumber:
      con_put("Valore numerico errato nel parametro ");
      // Only the first four characters are quoted, naming the switch rather than the bad number:
      // "/MAX12X" shows "/MAX".
      quote_line(TESTA.copy(1, 4));
      break;
    case kErrUnknownOption:
      con_put("Parametro sconosciuto: ");
      quote_line(TESTA);
      break;
    case kErrUserBreak:
      con_put_line("Operazione interrotta dall' utente");
      break;
    case kErrOutputFile:
      con_put("File di output non valido: ");
      quote_line(OUTFILE);
      break;
    case kErrListFile:
      con_put_line("Errore nell' accedere al file temporaneo. Operazione abortita.");
      break;
    case kErrBadDrive:
      con_put_line("Unita' specificata non valida");
      break;
    case kErrNotFound:
      con_put_line("File non trovato");
      break;
    case kErrOutputExists:
      con_put_line("Il file di output esiste gia'");
      break;
    case kErrReservedName:
      con_put("Nome di file riservato ");
      quote_line(OUTFILE);
      break;
    case kErrLostName:
      con_put("Nome con caratteri non rappresentabili: ");
      quote_line(TESTA);
      break;
    case kErrPathTooLong:
      con_put_line("Percorso della directory corrente troppo lungo");
      break;
    // An unlisted code prints nothing yet still closes the output file and exits with 1.
    default:
      break;
  }
  // The report lines accepted so far stay in the output file: write out what
  // its buffer still holds. A failure here has already been reported.
  if (text_is_open(TESTO)) {
    text_close(TESTO);
    // The status is cleared whatever the close gave, so the exit code stays 1.
    io_status_clear();
  }
  terminate(1);
}

void HELP() {
  start_fresh_line();
  // The null entry keeps the screen order: the loop replaces it with the version line, which needs
  // OS_PROG() at run time.
  static const char* const kLines[] = {
      "VESK : visualizza informazioni riassuntive sui files indicati e la loro unita'",
      "",
      nullptr,  // the version line, built below
      "",
      "     /?         Questa schermata",
      "     files      Files da elaborare",
      "     /MAX<mm>   Dimensione massima in bytes compresa tra 0 e 2 Gbytes",
      "     /MIN<nn>   Dimensione minima in bytes compresa tra 0 e 2 Gbytes",
      "     /S         Elabora anche le sottodirectory",
      "     /H         Analizza anche i files con attributi nascosto e/o di sistema",
      "     /V         Mostra solo il resoconto finale",
      "     /P         Mostra le informazioni una schermata alla volta",
      "     +outfile   Scrive le informazioni in outfile (esclude /P)",
      "     /AA        Se outfile esiste, accoda le informazioni",
      "     /AC        Se outfile esiste, chiede se accodare o",
      "                sovrascrivere le informazioni o uscire dal programma",
      "     /AS        Se outfile esiste, sovrascrive le informazioni",
      "     /AE        Se outfile esiste, il programma si chiude",
      "",
      "Opzioni inverse:  /-H  /-S  /-V  /-P",
      "Opzioni inizialmente abilitate:  /-H  /-S  /-V  /-P  /AC",
  };
  for (const char* line : kLines) {
    if (line != nullptr) {
      con_put_line(line);
    } else {
      con_put_line(Str255("   VESK   [opzioni]                       Versione 1.20 per ") +
                   OS_PROG() + " 32 bit");
    }
  }
  // Even the help screen ends with exit code 1, as an error does.
  terminate(1);
}
