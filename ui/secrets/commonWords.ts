// Words that paths, labels and messages are written in, as a fixed list: a
// value bound to a credential's name is taken for a path, a label or a
// sentence only when it is written in these words, which random characters
// almost never spell. Lower case; letters only.

/** Folders and files of paths that name where a secret is kept: "/run/secrets", "secret/data/prod/db", "config/master.key". */
const PATH_WORDS = `
etc usr var lib opt home root tmp run srv mnt dev proc sys bin sbin share local config configs conf cfg settings
secret secrets data prod production staging stage test tests testing qa uat dev development db dbs database databases
app apps api apis web www src source sources build dist out output logs log cache keys key certs cert certificates
certificate ssl tls private public pki ca nginx apache apache2 httpd postgres postgresql pg mysql mariadb redis mongo
mongodb docker kube kubernetes helm charts chart vault kv aws azure gcp gcloud google github gitlab ssh gnupg gpg user
users admin service services server servers client clients main master default shared common backend frontend auth
token tokens password passwords passwd credentials credential creds env envs environment environments deploy
deployment deployments release releases resources resource assets static media files file docs doc include modules
module node packages vendor system systemd team teams org orgs project projects infra terraform ops platform cluster
clusters region us eu east west north south primary replica read write internal external jwt oauth session sessions
smtp mail email ldap rabbitmq kafka elastic search storage bucket buckets backup backups id rsa ed25519 ecdsa dsa known
hosts authorized site sites spring application rails laravel django wordpress php python java ruby go js ts node npm
pip maven gradle ci cd pipeline pipelines jenkins runner runners worker workers job jobs cron tasks task queue queues
metadata meta identity identities store stores kms iam role roles policy policies path paths mount mounts volume
volumes pod pods namespace namespaces ns apikey apikeys signing encryption jks keystore truststore store ids account
accounts tenant tenants customer customers billing payment payments stripe slack webhook webhooks hook hooks bot bots
program files windows appdata users documents desktop sql keyring wallet wallets self this settings options opts params args request req ctx context environ process
`;

/** Words of labels and messages about credentials, in the languages labels are commonly written in. */
const TEXT_WORDS = `
the a an is are be was were been has have had do does did not no yes or and but if then than this that these those it
its you your we our my me us they their he she his her to of in on at by for with from into as about after before
again all any some more most less least only one two three new old current other same each every both either enter
type provide provided given give set reset change changed confirm confirmation show hide hidden visible value values
secret secrets key keys api access token tokens client password passwords passphrase pass code pin credential
credentials login log sign signin account user username name email address save saved cancel ok error errors copy
paste generate generated create created delete deleted remove removed add added edit update updated select choose
here please try failed failure success successful successfully invalid incorrect wrong too short long weak strong
match matches matching must should can cannot could will would may might required optional missing empty blank
unknown found expired expires expiry valid validation field fields form minimum maximum length characters character
letters letter digits digit numbers number symbols symbol uppercase lowercase special contain contains include
includes between least keep used use using leave private public personal security settings setting service
application app bot webhook session cookie hint label placeholder description example sample default master
signing encryption decryption encrypted decrypted stored store saved local remote server database connection
forgot forgotten remember lost recover recovery verify verified verification authentication authorization
authenticate authorize unauthorized denied allowed permission permissions role check checked enable enabled
disable disabled option options secure insecure plain text clear masked unmask reveal view edit manage key
title message warning info information note notice help about more less
configurable configured rotated rotating hashed salted stored kept revoked expiring renewed refreshed issued signed
available unavailable sensitive confidential secret random unique correct incorrect readonly writable mandatory
needed necessary unset defined undefined null none same different longer shorter weaker stronger broken leaked
compromised exposed safe unsafe ready pending active inactive
de la le les des du et un une votre vos mot passe cle jeton secret nouveau nouvelle mots saisir entrez afficher
el los las y o tu su clave contrasena nueva nuevo introduzca mostrar ocultar
der die das und oder ihr ihre ein eine kennwort passwort schluessel geheim neues neue anzeigen eingeben zugangsdaten
anmeldedaten geheimnis ist sind sie sich bitte erneut an zu mit nicht wird werden kann konnte muss mindestens
zeichen ungueltig falsch abgelaufen fehlt erforderlich auf fuer von bei nach ihren ihrem
son est sont pas pour avec sur dans doit etre au moins caracteres invalide requis expire
es son debe tener al menos caracteres con para por en del invalido requerido expirado
e sao deve ter pelo menos caracteres com para por em invalido obrigatorio expirado
deve avere almeno caratteri con per non valido obbligatorio scaduto
moet zijn minstens tekens met voor niet ongeldig verplicht verlopen
o a os as um uma sua seu senha chave nova novo mostrar digite
il lo gli di e un una tua suo parola chiave segreto nuova nuovo mostra inserisci
het een en uw je wachtwoord sleutel geheim nieuw nieuwe tonen invoeren
och en ett ditt din losenord nyckel hemlig
og en et din ditt passord adgangskode nokkel hemmelig
ja sinun salasana avain salainen
parool heslo haslo jelszo lozinka geslo sifre wagwoord contrasenya
`;

const WORDS = new Set(`${PATH_WORDS} ${TEXT_WORDS}`.split(/\s+/).filter(Boolean));

/** Whether a word (any case) is one of the list's. */
export const isCommonWord = (word: string): boolean => WORDS.has(word.toLowerCase());

/** A short number or a version among words: "2", "v2", "2024". */
const NUMBER_PART = /^(?:v?\d{1,4})$/;

/**
 * Whether a path's folder or a name is written in the list's words, run
 * together by "_", "-", "." or case ("db_password", "prod-eu", "masterKey",
 * "server.key"), short numbers among them ("db1", "v2").
 */
export function madeOfWords(part: string): boolean {
  const pieces = part
    .replace(/([a-z])([A-Z])/g, "$1 $2")
    .replace(/([A-Za-z])(\d)/g, "$1 $2")
    .split(/[\s_.-]+/)
    .filter(Boolean);
  return pieces.some((piece) => !NUMBER_PART.test(piece)) && pieces.every((piece) => NUMBER_PART.test(piece) || isCommonWord(piece));
}
