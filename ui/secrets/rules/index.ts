// Every kind of secret the scanner knows, one file each, in report order:
// the kinds named first, then every kind public secret scanners know by its
// shape, then credentials known by the name they are bound to, then secrets
// known by their shape alone. Vendor prefixes and key markers are the ones
// each vendor documents publicly.
import type { SecretKind } from "../secretKind";
import awsAccessKey from "./aws-access-key";
import awsSecretKey from "./aws-secret-key";
import anthropicApiKey from "./anthropic-api-key";
import openaiApiKey from "./openai-api-key";
import githubPat from "./github-pat";
import githubOauth from "./github-oauth";
import githubApp from "./github-app";
import githubRefresh from "./github-refresh";
import githubFineGrainedPat from "./github-fine-grained-pat";
import privateKeyRsa from "./private-key-rsa";
import privateKeyOpenssh from "./private-key-openssh";
import privateKeyEc from "./private-key-ec";
import privateKeyPgp from "./private-key-pgp";
import privateKeyGeneric from "./private-key-generic";
import googleApiKey from "./google-api-key";
import googleOauth from "./google-oauth";
import slackToken from "./slack-token";
import slackWebhook from "./slack-webhook";
import stripeSecret from "./stripe-secret";
import stripePublishable from "./stripe-publishable";
import twilioApi from "./twilio-api";
import postgresUri from "./postgres-uri";
import mysqlUri from "./mysql-uri";
import mongodbUri from "./mongodb-uri";
import genericApiKey from "./generic-api-key";
import passwordAssignment from "./password-assignment";
import jwtToken from "./jwt-token";
import sendgridApi from "./sendgrid-api";
import npmToken from "./npm-token";
import gitlabPat from "./gitlab-pat";
import slackAppToken from "./slack-app-token";
import slackConfigToken from "./slack-config-token";
import stripeRestricted from "./stripe-restricted";
import stripeWebhookSecret from "./stripe-webhook-secret";
import urlCredentials from "./url-credentials";
import privateKeySsh2 from "./private-key-ssh2";
import privateKeyPutty from "./private-key-putty";
import privateKeyBase64 from "./private-key-base64";
import privateKeyLine from "./private-key-line";
import onePasswordSecretKey from "./1password-secret-key";
import onePasswordServiceAccountToken from "./1password-service-account-token";
import adobeClientSecret from "./adobe-client-secret";
import ageSecretKey from "./age-secret-key";
import airtablePat from "./airtable-pat";
import alibabaAccessKeyId from "./alibaba-access-key-id";
import artifactoryApiKey from "./artifactory-api-key";
import artifactoryReferenceToken from "./artifactory-reference-token";
import atlassianApiToken from "./atlassian-api-token";
import authressAccessKey from "./authress-access-key";
import awsBedrockApiKey from "./aws-bedrock-api-key";
import awsMwsKey from "./aws-mws-key";
import azureAdClientSecret from "./azure-ad-client-secret";
import azureStorageAccountKey from "./azure-storage-account-key";
import azureSharedAccessKey from "./azure-shared-access-key";
import azureSasToken from "./azure-sas-token";
import bitbucketAppPassword from "./bitbucket-app-password";
import buildkiteToken from "./buildkite-token";
import circleciToken from "./circleci-token";
import clickhouseApiSecret from "./clickhouse-api-secret";
import clojarsApiToken from "./clojars-api-token";
import cloudflareOriginCaKey from "./cloudflare-origin-ca-key";
import contentfulPat from "./contentful-pat";
import databricksApiToken from "./databricks-api-token";
import digitaloceanToken from "./digitalocean-token";
import discordWebhook from "./discord-webhook";
import dockerHubToken from "./docker-hub-token";
import dopplerToken from "./doppler-token";
import duffelApiToken from "./duffel-api-token";
import dynatraceApiToken from "./dynatrace-api-token";
import easypostApiToken from "./easypost-api-token";
import facebookAccessToken from "./facebook-access-token";
import facebookAppToken from "./facebook-app-token";
import firebaseCloudMessagingKey from "./firebase-cloud-messaging-key";
import flutterwaveSecretKey from "./flutterwave-secret-key";
import flyioAccessToken from "./flyio-access-token";
import frameioApiToken from "./frameio-api-token";
import gcpOauthClientSecret from "./gcp-oauth-client-secret";
import googleOauthAccessToken from "./google-oauth-access-token";
import googleOauthRefreshToken from "./google-oauth-refresh-token";
import gitlabToken from "./gitlab-token";
import gitlabRunnerRegistrationToken from "./gitlab-runner-registration-token";
import gitlabSessionCookie from "./gitlab-session-cookie";
import grafanaApiKey from "./grafana-api-key";
import grafanaCloudApiToken from "./grafana-cloud-api-token";
import grafanaServiceAccountToken from "./grafana-service-account-token";
import groqApiKey from "./groq-api-key";
import harnessApiKey from "./harness-api-key";
import hashicorpTfApiToken from "./hashicorp-tf-api-token";
import herokuApiKeyV2 from "./heroku-api-key-v2";
import huggingfaceAccessToken from "./huggingface-access-token";
import infracostApiToken from "./infracost-api-token";
import intra42ClientSecret from "./intra42-client-secret";
import jwtBase64 from "./jwt-base64";
import langsmithApiKey from "./langsmith-api-key";
import linearApiKey from "./linear-api-key";
import mailchimpApiKey from "./mailchimp-api-key";
import mailgunApiKey from "./mailgun-api-key";
import mapboxSecretToken from "./mapbox-secret-token";
import maxmindLicenseKey from "./maxmind-license-key";
import microsoftTeamsWebhook from "./microsoft-teams-webhook";
import netlifyAccessToken from "./netlify-access-token";
import newRelicKey from "./new-relic-key";
import notionApiToken from "./notion-api-token";
import nugetApiKey from "./nuget-api-key";
import octopusDeployApiKey from "./octopus-deploy-api-key";
import openshiftUserToken from "./openshift-user-token";
import perplexityApiKey from "./perplexity-api-key";
import pineconeApiKey from "./pinecone-api-key";
import planetscaleToken from "./planetscale-token";
import postmanApiToken from "./postman-api-token";
import prefectApiToken from "./prefect-api-token";
import pulumiApiToken from "./pulumi-api-token";
import pypiUploadToken from "./pypi-upload-token";
import razorpayKey from "./razorpay-key";
import readmeApiToken from "./readme-api-token";
import renderApiKey from "./render-api-key";
import replicateApiToken from "./replicate-api-token";
import rubygemsApiToken from "./rubygems-api-token";
import scalingoApiToken from "./scalingo-api-token";
import sendinblueApiToken from "./sendinblue-api-token";
import sentryToken from "./sentry-token";
import settlemintToken from "./settlemint-token";
import shippoApiToken from "./shippo-api-token";
import shopifyToken from "./shopify-token";
import slackLegacyToken from "./slack-legacy-token";
import slackWorkflowWebhook from "./slack-workflow-webhook";
import sonarqubeToken from "./sonarqube-token";
import sourcegraphAccessToken from "./sourcegraph-access-token";
import squareToken from "./square-token";
import stripeTestKey from "./stripe-test-key";
import supabaseToken from "./supabase-token";
import tailscaleKey from "./tailscale-key";
import telegramBotToken from "./telegram-bot-token";
import typeformApiToken from "./typeform-api-token";
import vaultToken from "./vault-token";
import xaiApiKey from "./xai-api-key";
import yandexToken from "./yandex-token";
import zapierWebhook from "./zapier-webhook";
import adafruitCredential from "./adafruit-credential";
import adobeCredential from "./adobe-credential";
import airtableCredential from "./airtable-credential";
import algoliaCredential from "./algolia-credential";
import alibabaCredential from "./alibaba-credential";
import asanaCredential from "./asana-credential";
import atlassianCredential from "./atlassian-credential";
import beamerCredential from "./beamer-credential";
import bitbucketCredential from "./bitbucket-credential";
import bittrexCredential from "./bittrex-credential";
import cloudflareCredential from "./cloudflare-credential";
import codecovCredential from "./codecov-credential";
import cohereCredential from "./cohere-credential";
import coinbaseCredential from "./coinbase-credential";
import confluentCredential from "./confluent-credential";
import contentfulCredential from "./contentful-credential";
import contribsysCredential from "./contribsys-credential";
import datadogCredential from "./datadog-credential";
import discordCredential from "./discord-credential";
import droneciCredential from "./droneci-credential";
import dropboxCredential from "./dropbox-credential";
import etsyCredential from "./etsy-credential";
import facebookCredential from "./facebook-credential";
import fastlyCredential from "./fastly-credential";
import finicityCredential from "./finicity-credential";
import finnhubCredential from "./finnhub-credential";
import flickrCredential from "./flickr-credential";
import freshbooksCredential from "./freshbooks-credential";
import gitterCredential from "./gitter-credential";
import gocardlessCredential from "./gocardless-credential";
import herokuCredential from "./heroku-credential";
import hubspotCredential from "./hubspot-credential";
import intercomCredential from "./intercom-credential";
import jfrogCredential from "./jfrog-credential";
import krakenCredential from "./kraken-credential";
import kucoinCredential from "./kucoin-credential";
import launchdarklyCredential from "./launchdarkly-credential";
import linearCredential from "./linear-credential";
import linkedinCredential from "./linkedin-credential";
import lobCredential from "./lob-credential";
import lookerCredential from "./looker-credential";
import mailgunCredential from "./mailgun-credential";
import mapboxCredential from "./mapbox-credential";
import mattermostCredential from "./mattermost-credential";
import messagebirdCredential from "./messagebird-credential";
import merakiCredential from "./meraki-credential";
import netlifyCredential from "./netlify-credential";
import newrelicCredential from "./newrelic-credential";
import nytimesCredential from "./nytimes-credential";
import oktaCredential from "./okta-credential";
import pagerdutyCredential from "./pagerduty-credential";
import plaidCredential from "./plaid-credential";
import privateaiCredential from "./privateai-credential";
import rapidapiCredential from "./rapidapi-credential";
import sendbirdCredential from "./sendbird-credential";
import sentryCredential from "./sentry-credential";
import snykCredential from "./snyk-credential";
import sonarCredential from "./sonar-credential";
import sourcegraphCredential from "./sourcegraph-credential";
import squarespaceCredential from "./squarespace-credential";
import sumologicCredential from "./sumologic-credential";
import travisciCredential from "./travisci-credential";
import twilioCredential from "./twilio-credential";
import twitchCredential from "./twitch-credential";
import twitterCredential from "./twitter-credential";
import yandexCredential from "./yandex-credential";
import zendeskCredential from "./zendesk-credential";
import railsMasterKey from "./rails-master-key";
import httpAuthorization from "./http-authorization";
import credentialAssignment from "./credential-assignment";
import credentialXmlElement from "./credential-xml-element";
import credentialKeyValueAttributes from "./credential-key-value-attributes";
import credentialCallArgument from "./credential-call-argument";
import credentialSetter from "./credential-setter";
import credentialNetrc from "./credential-netrc";
import credentialSetCommand from "./credential-set-command";
import credentialCallPair from "./credential-call-pair";
import sqlIdentifiedBy from "./sql-identified-by";
import curlUserPassword from "./curl-user-password";
import bundlerCredentials from "./bundler-credentials";
import sshpassPassword from "./sshpass-password";
import mysqlPassword from "./mysql-password";
import registryLoginPassword from "./registry-login-password";
import archivePassword from "./archive-password";
import zipPassword from "./zip-password";
import sqlcmdPassword from "./sqlcmd-password";
import redisCliPassword from "./redis-cli-password";
import ldapPassword from "./ldap-password";
import mongoPassword from "./mongo-password";
import smbclientPassword from "./smbclient-password";
import powershellPlainText from "./powershell-plain-text";
import htpasswdPassword from "./htpasswd-password";
import credentialElementValue from "./credential-element-value";
import credentialNamedElement from "./credential-named-element";
import base64KeyContainer from "./base64-key-container";
import base64UserPassword from "./base64-user-password";
import highEntropyToken from "./high-entropy-token";

/** The kinds this scanner has always named, in their order. */
export const NAMED_KINDS: readonly SecretKind[] = [
  awsAccessKey,
  awsSecretKey,
  anthropicApiKey,
  openaiApiKey,
  githubPat,
  githubOauth,
  githubApp,
  githubRefresh,
  githubFineGrainedPat,
  privateKeyRsa,
  privateKeyOpenssh,
  privateKeyEc,
  privateKeyPgp,
  privateKeyGeneric,
  googleApiKey,
  googleOauth,
  slackToken,
  slackWebhook,
  stripeSecret,
  stripePublishable,
  twilioApi,
  postgresUri,
  mysqlUri,
  mongodbUri,
  genericApiKey,
  passwordAssignment,
  jwtToken,
  sendgridApi,
  npmToken,
  gitlabPat,
  slackAppToken,
  slackConfigToken,
  stripeRestricted,
  stripeWebhookSecret,
  urlCredentials,
  privateKeySsh2,
  privateKeyPutty,
  privateKeyBase64,
  privateKeyLine,
];

/** Every kind public secret scanners know by its shape: a vendor's prefix, a vendor's name bound to a value of its shape, a key file. */
export const KNOWN_SHAPE_KINDS: readonly SecretKind[] = [
  onePasswordSecretKey,
  onePasswordServiceAccountToken,
  adobeClientSecret,
  ageSecretKey,
  airtablePat,
  alibabaAccessKeyId,
  artifactoryApiKey,
  artifactoryReferenceToken,
  atlassianApiToken,
  authressAccessKey,
  awsBedrockApiKey,
  awsMwsKey,
  azureAdClientSecret,
  azureStorageAccountKey,
  azureSharedAccessKey,
  azureSasToken,
  bitbucketAppPassword,
  buildkiteToken,
  circleciToken,
  clickhouseApiSecret,
  clojarsApiToken,
  cloudflareOriginCaKey,
  contentfulPat,
  databricksApiToken,
  digitaloceanToken,
  discordWebhook,
  dockerHubToken,
  dopplerToken,
  duffelApiToken,
  dynatraceApiToken,
  easypostApiToken,
  facebookAccessToken,
  facebookAppToken,
  firebaseCloudMessagingKey,
  flutterwaveSecretKey,
  flyioAccessToken,
  frameioApiToken,
  gcpOauthClientSecret,
  googleOauthAccessToken,
  googleOauthRefreshToken,
  gitlabToken,
  gitlabRunnerRegistrationToken,
  gitlabSessionCookie,
  grafanaApiKey,
  grafanaCloudApiToken,
  grafanaServiceAccountToken,
  groqApiKey,
  harnessApiKey,
  hashicorpTfApiToken,
  herokuApiKeyV2,
  huggingfaceAccessToken,
  infracostApiToken,
  intra42ClientSecret,
  jwtBase64,
  langsmithApiKey,
  linearApiKey,
  mailchimpApiKey,
  mailgunApiKey,
  mapboxSecretToken,
  maxmindLicenseKey,
  microsoftTeamsWebhook,
  netlifyAccessToken,
  newRelicKey,
  notionApiToken,
  nugetApiKey,
  octopusDeployApiKey,
  openshiftUserToken,
  perplexityApiKey,
  pineconeApiKey,
  planetscaleToken,
  postmanApiToken,
  prefectApiToken,
  pulumiApiToken,
  pypiUploadToken,
  razorpayKey,
  readmeApiToken,
  renderApiKey,
  replicateApiToken,
  rubygemsApiToken,
  scalingoApiToken,
  sendinblueApiToken,
  sentryToken,
  settlemintToken,
  shippoApiToken,
  shopifyToken,
  slackLegacyToken,
  slackWorkflowWebhook,
  sonarqubeToken,
  sourcegraphAccessToken,
  squareToken,
  stripeTestKey,
  supabaseToken,
  tailscaleKey,
  telegramBotToken,
  typeformApiToken,
  vaultToken,
  xaiApiKey,
  yandexToken,
  zapierWebhook,
  adafruitCredential,
  adobeCredential,
  airtableCredential,
  algoliaCredential,
  alibabaCredential,
  asanaCredential,
  atlassianCredential,
  beamerCredential,
  bitbucketCredential,
  bittrexCredential,
  cloudflareCredential,
  codecovCredential,
  cohereCredential,
  coinbaseCredential,
  confluentCredential,
  contentfulCredential,
  contribsysCredential,
  datadogCredential,
  discordCredential,
  droneciCredential,
  dropboxCredential,
  etsyCredential,
  facebookCredential,
  fastlyCredential,
  finicityCredential,
  finnhubCredential,
  flickrCredential,
  freshbooksCredential,
  gitterCredential,
  gocardlessCredential,
  herokuCredential,
  hubspotCredential,
  intercomCredential,
  jfrogCredential,
  krakenCredential,
  kucoinCredential,
  launchdarklyCredential,
  linearCredential,
  linkedinCredential,
  lobCredential,
  lookerCredential,
  mailgunCredential,
  mapboxCredential,
  mattermostCredential,
  messagebirdCredential,
  merakiCredential,
  netlifyCredential,
  newrelicCredential,
  nytimesCredential,
  oktaCredential,
  pagerdutyCredential,
  plaidCredential,
  privateaiCredential,
  rapidapiCredential,
  sendbirdCredential,
  sentryCredential,
  snykCredential,
  sonarCredential,
  sourcegraphCredential,
  squarespaceCredential,
  sumologicCredential,
  travisciCredential,
  twilioCredential,
  twitchCredential,
  twitterCredential,
  yandexCredential,
  zendeskCredential,
  railsMasterKey,
];

/** Credentials known by the name they are bound to, in every syntax, and passwords given to commands. */
export const CREDENTIAL_KINDS: readonly SecretKind[] = [
  httpAuthorization,
  credentialAssignment,
  credentialXmlElement,
  credentialKeyValueAttributes,
  credentialCallArgument,
  credentialSetter,
  credentialNetrc,
  credentialSetCommand,
  credentialCallPair,
  sqlIdentifiedBy,
  curlUserPassword,
  bundlerCredentials,
  sshpassPassword,
  mysqlPassword,
  registryLoginPassword,
  archivePassword,
  zipPassword,
  sqlcmdPassword,
  redisCliPassword,
  ldapPassword,
  mongoPassword,
  smbclientPassword,
  powershellPlainText,
  htpasswdPassword,
  credentialElementValue,
  credentialNamedElement,
];

/** Secrets known by their shape alone. */
export const SHAPE_KINDS: readonly SecretKind[] = [
  base64KeyContainer,
  base64UserPassword,
  highEntropyToken,
];

export const SECRET_KINDS: readonly SecretKind[] = [...NAMED_KINDS, ...KNOWN_SHAPE_KINDS, ...CREDENTIAL_KINDS, ...SHAPE_KINDS];
