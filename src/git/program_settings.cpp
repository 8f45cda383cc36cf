/*
 * Sorts git and Git LFS configuration keys by pattern. Two constant tables hold the patterns, one
 * for settings that can lead to a program or a transport and one for settings that name no
 * program, and a small recursive matcher compares a real key with a pattern. program_setting_for
 * walks the first table with that matcher and does not look at the second, which callers get
 * through inert_settings. Nothing here runs git or applies a setting, and no state changes, so the
 * functions can be called in any order.
 */
#include "git/program_settings.hpp"

#include <array>
#include <cctype>

namespace quorvane::git {
namespace {

// Filters, textconv and Git LFS's agents are neutralised for every driver the
// repository's own files name (an empty filter command is no filter; a textconv
// of "cat" shows the content as stored); the rest are neutralised always.
// Hooks, the fsmonitor hook and signature programs never run for a read;
// neither does a credential helper (an empty one clears the list, URL-scoped
// helpers included) or an ssh command, as no transport is allowed.
constexpr auto programs = std::to_array<ProgramSetting>({
    {"alias.*", std::nullopt},
    {"browser.<tool>.cmd", std::nullopt},
    {"browser.<tool>.path", std::nullopt},
    {"core.alternateRefsCommand", std::nullopt},
    {"core.askPass", ""},
    {"core.editor", std::nullopt},
    {"core.fsmonitor", "false"},
    {"core.gitProxy", std::nullopt},
    {"core.hooksPath", "/dev/null"},
    {"core.pager", std::nullopt},
    {"core.sshCommand", ""},
    {"credential.<url>.*", std::nullopt},
    {"credential.helper", ""},
    {"diff.<driver>.command", std::nullopt},
    {"diff.<driver>.textconv", "cat"},
    {"diff.external", std::nullopt},
    {"diff.guitool", std::nullopt},
    {"diff.tool", std::nullopt},
    {"difftool.<tool>.cmd", std::nullopt},
    {"difftool.<tool>.path", std::nullopt},
    {"filter.<driver>.clean", ""},
    {"filter.<driver>.smudge", ""},
    {"filter.<driver>.process", ""},
    {"gpg.<format>.program", ""},
    {"gpg.program", ""},
    {"gpg.ssh.defaultKeyCommand", ""},
    {"guitool.<name>.cmd", std::nullopt},
    {"help.browser", std::nullopt},
    {"http.<url>.*", std::nullopt},
    {"http.proxy", std::nullopt},
    {"imap.tunnel", std::nullopt},
    {"include.path", std::nullopt},
    {"includeIf.<condition>.path", std::nullopt},
    {"instaweb.browser", std::nullopt},
    {"interactive.diffFilter", std::nullopt},
    {"log.showSignature", "false"},
    {"man.<tool>.cmd", std::nullopt},
    {"man.<tool>.path", std::nullopt},
    {"merge.<driver>.driver", std::nullopt},
    {"merge.guitool", std::nullopt},
    {"merge.tool", std::nullopt},
    {"mergetool.<tool>.cmd", std::nullopt},
    {"mergetool.<tool>.path", std::nullopt},
    {"pager.<cmd>", std::nullopt},
    {"protocol.<name>.allow", "never"},
    {"protocol.allow", "never"},
    {"remote.<name>.proxy", std::nullopt},
    {"remote.<name>.pushurl", std::nullopt},
    {"remote.<name>.receivepack", std::nullopt},
    {"remote.<name>.uploadpack", std::nullopt},
    {"remote.<name>.url", std::nullopt},
    {"remote.<name>.vcs", std::nullopt},
    {"sendemail.ccCmd", std::nullopt},
    {"sendemail.sendmailCmd", std::nullopt},
    {"sendemail.smtpServer", std::nullopt},
    {"sendemail.tocmd", std::nullopt},
    {"sequence.editor", std::nullopt},
    {"ssh.variant", std::nullopt},
    {"submodule.<name>.update", std::nullopt},
    {"submodule.<name>.url", std::nullopt},
    {"trailer.<token>.cmd", std::nullopt},
    {"trailer.<token>.command", std::nullopt},
    {"uploadpack.packObjectsHook", std::nullopt},
    {"url.<base>.insteadOf", std::nullopt},
    {"url.<base>.pushInsteadOf", std::nullopt},
    {"web.browser", std::nullopt},
    {"lfs.<url>.access", std::nullopt},
    {"lfs.customtransfer.<name>.args", ""},
    {"lfs.customtransfer.<name>.path", ""},
    {"lfs.extension.<name>.<setting>", ""},
    {"lfs.pushurl", std::nullopt},
    {"lfs.standalonetransferagent", ""},
    {"lfs.url", std::nullopt},
});

// Documented by git or Git LFS and naming no program: colours, limits, names,
// paths of data files, switches.
constexpr auto inert = std::to_array<std::string_view>({
    "'git help config' for more information", "add.ignoreErrors", "add.interactive.useBuiltin",
    "advice.addEmbeddedRepo", "advice.addEmptyPathspec", "advice.addIgnoredFile", "advice.amWorkDir",
    "advice.ambiguousFetchRefspec", "advice.checkoutAmbiguousRemoteBranchName", "advice.commitBeforeMerge",
    "advice.detachedHead", "advice.fetchShowForcedUpdates", "advice.graftFileDeprecated", "advice.ignoredHook",
    "advice.implicitIdentity", "advice.nestedTag", "advice.objectNameWarning", "advice.pushAlreadyExists",
    "advice.pushFetchFirst", "advice.pushNeedsForce", "advice.pushNonFFCurrent", "advice.pushNonFFMatching",
    "advice.pushNonFastForward", "advice.pushRefNeedsUpdate", "advice.pushUnqualifiedRefName",
    "advice.pushUpdateRejected", "advice.resetNoRefresh", "advice.resolveConflict", "advice.rmHints",
    "advice.sequencerInUse", "advice.setUpstreamFailure", "advice.skippedCherryPicks",
    "advice.statusAheadBehindWarning", "advice.statusHints", "advice.statusUoption",
    "advice.submoduleAlternateErrorStrategyDie", "advice.submodulesNotUpdated", "advice.suggestDetachingHead",
    "advice.updateSparsePath", "advice.waitingForEditor", "am.keepcr", "am.threeWay", "apply.ignoreWhitespace",
    "apply.whitespace", "author.email", "author.name", "blame.blankBoundary", "blame.coloring", "blame.date",
    "blame.ignoreRevsFile", "blame.markIgnoredLines", "blame.markUnblamableLines", "blame.showEmail",
    "blame.showRoot", "branch.<name>.description", "branch.<name>.merge", "branch.<name>.mergeOptions",
    "branch.<name>.pushRemote", "branch.<name>.rebase", "branch.<name>.remote", "branch.autoSetupMerge",
    "branch.autoSetupRebase", "branch.sort", "bundle.*", "bundle.<id>.*", "bundle.<id>.uri", "bundle.mode",
    "bundle.version", "checkout.defaultRemote", "checkout.guess", "checkout.thresholdForParallelism",
    "checkout.workers", "clean.requireForce", "clone.defaultRemoteName", "clone.filterSubmodules",
    "clone.rejectShallow", "color.advice", "color.advice.hint", "color.blame.highlightRecent",
    "color.blame.repeatedLines", "color.branch", "color.branch.current", "color.branch.local", "color.branch.plain",
    "color.branch.remote", "color.branch.reset", "color.branch.upstream", "color.branch.worktree",
    "color.decorate.HEAD", "color.decorate.branch", "color.decorate.grafted", "color.decorate.remoteBranch",
    "color.decorate.stash", "color.decorate.tag", "color.diff", "color.diff.commit", "color.diff.context",
    "color.diff.contextBold", "color.diff.contextDimmed", "color.diff.frag", "color.diff.func", "color.diff.meta",
    "color.diff.new", "color.diff.newBold", "color.diff.newDimmed", "color.diff.newMoved",
    "color.diff.newMovedAlternative", "color.diff.newMovedAlternativeDimmed", "color.diff.newMovedDimmed",
    "color.diff.old", "color.diff.oldBold", "color.diff.oldDimmed", "color.diff.oldMoved",
    "color.diff.oldMovedAlternative", "color.diff.oldMovedAlternativeDimmed", "color.diff.oldMovedDimmed",
    "color.diff.plain", "color.diff.whitespace", "color.grep", "color.grep.column", "color.grep.context",
    "color.grep.filename", "color.grep.function", "color.grep.lineNumber", "color.grep.match",
    "color.grep.matchContext", "color.grep.matchSelected", "color.grep.selected", "color.grep.separator",
    "color.interactive", "color.interactive.error", "color.interactive.header", "color.interactive.help",
    "color.interactive.plain", "color.interactive.prompt", "color.interactive.reset", "color.pager", "color.push",
    "color.push.error", "color.remote", "color.remote.error", "color.remote.hint", "color.remote.success",
    "color.remote.warning", "color.showBranch", "color.status", "color.status.added", "color.status.branch",
    "color.status.changed", "color.status.header", "color.status.localBranch", "color.status.noBranch",
    "color.status.remoteBranch", "color.status.unmerged", "color.status.untracked", "color.status.updated",
    "color.transport", "color.transport.rejected", "color.ui", "column.branch", "column.clean", "column.status",
    "column.tag", "column.ui", "commit.cleanup", "commit.gpgSign", "commit.status", "commit.template",
    "commit.verbose", "commitGraph.generationVersion", "commitGraph.maxNewFilters", "commitGraph.readChangedPaths",
    "committer.email", "committer.name", "completion.commands", "core.abbrev", "core.alternateRefsPrefixes",
    "core.attributesFile", "core.autocrlf", "core.bare", "core.bigFileThreshold", "core.checkRoundtripEncoding",
    "core.checkStat", "core.commentChar", "core.commitGraph", "core.compression", "core.createObject",
    "core.deltaBaseCacheLimit", "core.eol", "core.excludesFile", "core.fileMode", "core.filesRefLockTimeout",
    "core.fsmonitorHookVersion", "core.fsync", "core.fsyncMethod", "core.fsyncObjectFiles", "core.hideDotFiles",
    "core.ignoreCase", "core.ignoreStat", "core.logAllRefUpdates", "core.looseCompression", "core.multiPackIndex",
    "core.notesRef", "core.packedGitLimit", "core.packedGitWindowSize", "core.packedRefsTimeout",
    "core.precomposeUnicode", "core.preferSymlinkRefs", "core.preloadIndex", "core.protectHFS", "core.protectNTFS",
    "core.quotePath", "core.repositoryFormatVersion", "core.restrictinheritedhandles", "core.safecrlf",
    "core.sharedRepository", "core.sparseCheckout", "core.sparseCheckoutCone", "core.splitIndex", "core.symlinks",
    "core.trustctime", "core.unsetenvvars", "core.untrackedCache", "core.useReplaceRefs", "core.warnAmbiguousRefs",
    "core.whitespace", "core.worktree", "credential.protectProtocol", "credential.sanitizePrompt",
    "credential.useHttpPath", "credential.username", "credentialCache.ignoreSIGHUP", "credentialStore.lockTimeoutMS",
    "diff.<driver>.binary", "diff.<driver>.cachetextconv", "diff.<driver>.wordRegex", "diff.<driver>.xfuncname",
    "diff.algorithm", "diff.autoRefreshIndex", "diff.colorMoved", "diff.colorMovedWS", "diff.context", "diff.dirstat",
    "diff.ignoreSubmodules", "diff.indentHeuristic", "diff.interHunkContext", "diff.mnemonicPrefix", "diff.noprefix",
    "diff.orderFile", "diff.relative", "diff.renameLimit", "diff.renames", "diff.statGraphWidth", "diff.submodule",
    "diff.suppressBlankEmpty", "diff.wordRegex", "diff.wsErrorHighlight", "difftool.prompt", "difftool.trustExitCode",
    "extensions.objectFormat", "extensions.worktreeConfig", "fastimport.unpackLimit", "feature.*",
    "feature.experimental", "feature.manyFiles", "fetch.fsck.<msg-id>", "fetch.fsck.skipList", "fetch.fsckObjects",
    "fetch.negotiationAlgorithm", "fetch.output", "fetch.parallel", "fetch.prune", "fetch.pruneTags",
    "fetch.recurseSubmodules", "fetch.showForcedUpdates", "fetch.unpackLimit", "fetch.writeCommitGraph",
    "format.attach", "format.cc", "format.coverFromDescription", "format.coverLetter", "format.encodeEmailHeaders",
    "format.filenameMaxLength", "format.forceInBodyFrom", "format.from", "format.headers", "format.notes",
    "format.numbered", "format.outputDirectory", "format.pretty", "format.signOff", "format.signature",
    "format.signatureFile", "format.subjectPrefix", "format.suffix", "format.thread", "format.to",
    "format.useAutoBase", "fsck.badDate", "fsck.badDateOverflow", "fsck.badEmail", "fsck.badFilemode", "fsck.badName",
    "fsck.badObjectSha1", "fsck.badParentSha1", "fsck.badTagName", "fsck.badTimezone", "fsck.badTree",
    "fsck.badTreeSha1", "fsck.badType", "fsck.duplicateEntries", "fsck.emptyName", "fsck.extraHeaderEntry",
    "fsck.fullPathname", "fsck.gitattributesBlob", "fsck.gitattributesLarge", "fsck.gitattributesLineLength",
    "fsck.gitattributesMissing", "fsck.gitattributesSymlink", "fsck.gitignoreSymlink", "fsck.gitmodulesBlob",
    "fsck.gitmodulesLarge", "fsck.gitmodulesMissing", "fsck.gitmodulesName", "fsck.gitmodulesParse",
    "fsck.gitmodulesPath", "fsck.gitmodulesSymlink", "fsck.gitmodulesUpdate", "fsck.gitmodulesUrl", "fsck.hasDot",
    "fsck.hasDotdot", "fsck.hasDotgit", "fsck.mailmapSymlink", "fsck.missingAuthor", "fsck.missingCommitter",
    "fsck.missingEmail", "fsck.missingNameBeforeEmail", "fsck.missingObject", "fsck.missingSpaceBeforeDate",
    "fsck.missingSpaceBeforeEmail", "fsck.missingTag", "fsck.missingTagEntry", "fsck.missingTaggerEntry",
    "fsck.missingTree", "fsck.missingType", "fsck.missingTypeEntry", "fsck.multipleAuthors", "fsck.nulInCommit",
    "fsck.nulInHeader", "fsck.nullSha1", "fsck.skipList", "fsck.treeNotSorted", "fsck.unknownType",
    "fsck.unterminatedHeader", "fsck.zeroPaddedDate", "fsck.zeroPaddedFilemode", "fsmonitor.allowRemote",
    "fsmonitor.socketDir", "gc.<pattern>.reflogExpire", "gc.<pattern>.reflogExpireUnreachable", "gc.aggressiveDepth",
    "gc.aggressiveWindow", "gc.auto", "gc.autoDetach", "gc.autoPackLimit", "gc.bigPackThreshold", "gc.cruftPacks",
    "gc.logExpiry", "gc.packRefs", "gc.pruneExpire", "gc.reflogExpire", "gc.reflogExpireUnreachable",
    "gc.rerereResolved", "gc.rerereUnresolved", "gc.worktreePruneExpire", "gc.writeCommitGraph", "gitcvs.allBinary",
    "gitcvs.commitMsgAnnotation", "gitcvs.dbDriver", "gitcvs.dbName", "gitcvs.dbPass", "gitcvs.dbTableNamePrefix",
    "gitcvs.dbUser", "gitcvs.enabled", "gitcvs.logFile", "gitcvs.usecrlfattr", "gitweb.avatar", "gitweb.blame",
    "gitweb.category", "gitweb.description", "gitweb.grep", "gitweb.highlight", "gitweb.owner", "gitweb.patches",
    "gitweb.pickaxe", "gitweb.remote_heads", "gitweb.showSizes", "gitweb.snapshot", "gitweb.url", "gpg.format",
    "gpg.minTrustLevel", "gpg.ssh.allowedSignersFile", "gpg.ssh.revocationFile", "grep.column", "grep.extendedRegexp",
    "grep.fallbackToNoIndex", "grep.fullName", "grep.lineNumber", "grep.patternType", "grep.threads",
    "gui.blamehistoryctx", "gui.commitMsgWidth", "gui.copyBlameThreshold", "gui.diffContext", "gui.displayUntracked",
    "gui.encoding", "gui.fastCopyBlame", "gui.matchTrackingBranch", "gui.newBranchTemplate", "gui.pruneDuringFetch",
    "gui.spellingDictionary", "gui.trustmtime", "guitool.<name>.argPrompt", "guitool.<name>.confirm",
    "guitool.<name>.needsFile", "guitool.<name>.noConsole", "guitool.<name>.noRescan", "guitool.<name>.prompt",
    "guitool.<name>.revPrompt", "guitool.<name>.revUnmerged", "guitool.<name>.title", "help.autoCorrect",
    "help.format", "help.htmlPath", "http.cookieFile", "http.curloptResolve", "http.delegation", "http.emptyAuth",
    "http.extraHeader", "http.followRedirects", "http.lowSpeedLimit", "http.lowSpeedTime", "http.maxRequests",
    "http.minSessions", "http.noEPSV", "http.pinnedPubkey", "http.postBuffer", "http.proxyAuthMethod",
    "http.proxySSLCAInfo", "http.proxySSLCert", "http.proxySSLCertPasswordProtected", "http.proxySSLKey",
    "http.saveCookies", "http.schannelCheckRevoke", "http.schannelUseSSLCAInfo", "http.sslBackend", "http.sslCAInfo",
    "http.sslCAPath", "http.sslCert", "http.sslCertPasswordProtected", "http.sslCipherList", "http.sslKey",
    "http.sslTry", "http.sslVerify", "http.sslVersion", "http.userAgent", "http.version", "i18n.commitEncoding",
    "i18n.logOutputEncoding", "imap.authMethod", "imap.folder", "imap.host", "imap.pass", "imap.port",
    "imap.preformattedHTML", "imap.sslverify", "imap.user", "index.recordEndOfIndexEntries",
    "index.recordOffsetTable", "index.sparse", "index.threads", "index.version", "init.defaultBranch",
    "init.templateDir", "instaweb.httpd", "instaweb.local", "instaweb.modulePath", "instaweb.port",
    "interactive.singleKey", "lfs.<url>.contenttype", "lfs.<url>.locksverify", "lfs.allowincompletepush",
    "lfs.basictransfersonly", "lfs.cachecredentials", "lfs.concurrenttransfers",
    "lfs.customtransfer.<name>.concurrent", "lfs.customtransfer.<name>.direction", "lfs.defaulttokenttl",
    "lfs.dialtimeout", "lfs.fetchexclude", "lfs.fetchinclude", "lfs.fetchrecentalways", "lfs.fetchrecentcommitsdays",
    "lfs.fetchrecentrefsdays", "lfs.fetchrecentremoterefs", "lfs.keepalive", "lfs.largefilewarning",
    "lfs.lockignoredfiles", "lfs.pruneoffsetdays", "lfs.pruneremotetocheck", "lfs.pruneverifyremotealways",
    "lfs.remote.autodetect", "lfs.remote.searchall", "lfs.skipdownloaderrors", "lfs.ssh.automultiplex",
    "lfs.ssh.retries", "lfs.storage", "lfs.tlstimeout", "lfs.transfer.enablehrefrewrite", "lfs.transfer.maxretries",
    "lfs.transfer.maxretrydelay", "lfs.transfer.maxverifies", "lfs.tustransfers", "log.abbrevCommit", "log.date",
    "log.decorate", "log.diffMerges", "log.excludeDecoration", "log.follow", "log.graphColors",
    "log.initialDecorationSet", "log.mailmap", "log.showRoot", "lsrefs.unborn", "mailinfo.scissors", "mailmap.blob",
    "mailmap.file", "maintenance.<task>.enabled", "maintenance.<task>.schedule", "maintenance.auto",
    "maintenance.commit-graph.auto", "maintenance.incremental-repack.auto", "maintenance.loose-objects.auto",
    "maintenance.strategy", "man.viewer", "merge.<driver>.name", "merge.<driver>.recursive", "merge.autoStash",
    "merge.branchdesc", "merge.conflictStyle", "merge.defaultToUpstream", "merge.directoryRenames", "merge.ff",
    "merge.log", "merge.renameLimit", "merge.renames", "merge.renormalize", "merge.stat", "merge.suppressDest",
    "merge.verbosity", "merge.verifySignatures", "mergetool.<tool>.hideResolved", "mergetool.<tool>.trustExitCode",
    "mergetool.hideResolved", "mergetool.keepBackup", "mergetool.keepTemporaries", "mergetool.meld.hasOutput",
    "mergetool.meld.useAutoMerge", "mergetool.prompt", "mergetool.vimdiff.layout", "mergetool.writeToTemp",
    "notes.<name>.mergeStrategy", "notes.displayRef", "notes.mergeStrategy", "notes.rewrite.<command>",
    "notes.rewriteMode", "notes.rewriteRef", "pack.allowPackReuse", "pack.compression", "pack.deltaCacheLimit",
    "pack.deltaCacheSize", "pack.depth", "pack.indexVersion", "pack.island", "pack.islandCore", "pack.packSizeLimit",
    "pack.preferBitmapTips", "pack.threads", "pack.useBitmaps", "pack.useSparse", "pack.window", "pack.windowMemory",
    "pack.writeBitmapHashCache", "pack.writeBitmapLookupTable", "pack.writeReverseIndex", "pretty.<name>",
    "protocol.version", "pull.ff", "pull.octopus", "pull.rebase", "pull.twohead", "push.autoSetupRemote",
    "push.default", "push.followTags", "push.gpgSign", "push.negotiate", "push.pushOption", "push.recurseSubmodules",
    "push.useBitmaps", "push.useForceIfIncludes", "rebase.abbreviateCommands", "rebase.autoSquash",
    "rebase.autoStash", "rebase.backend", "rebase.forkPoint", "rebase.instructionFormat",
    "rebase.missingCommitsCheck", "rebase.rescheduleFailedExec", "rebase.stat", "rebase.updateRefs",
    "receive.advertiseAtomic", "receive.advertisePushOptions", "receive.autogc", "receive.certNonceSeed",
    "receive.certNonceSlop", "receive.denyCurrentBranch", "receive.denyDeleteCurrent", "receive.denyDeletes",
    "receive.denyNonFastForwards", "receive.fsck.badDate", "receive.fsck.badDateOverflow", "receive.fsck.badEmail",
    "receive.fsck.badFilemode", "receive.fsck.badName", "receive.fsck.badObjectSha1", "receive.fsck.badParentSha1",
    "receive.fsck.badTagName", "receive.fsck.badTimezone", "receive.fsck.badTree", "receive.fsck.badTreeSha1",
    "receive.fsck.badType", "receive.fsck.duplicateEntries", "receive.fsck.emptyName",
    "receive.fsck.extraHeaderEntry", "receive.fsck.fullPathname", "receive.fsck.gitattributesBlob",
    "receive.fsck.gitattributesLarge", "receive.fsck.gitattributesLineLength", "receive.fsck.gitattributesMissing",
    "receive.fsck.gitattributesSymlink", "receive.fsck.gitignoreSymlink", "receive.fsck.gitmodulesBlob",
    "receive.fsck.gitmodulesLarge", "receive.fsck.gitmodulesMissing", "receive.fsck.gitmodulesName",
    "receive.fsck.gitmodulesParse", "receive.fsck.gitmodulesPath", "receive.fsck.gitmodulesSymlink",
    "receive.fsck.gitmodulesUpdate", "receive.fsck.gitmodulesUrl", "receive.fsck.hasDot", "receive.fsck.hasDotdot",
    "receive.fsck.hasDotgit", "receive.fsck.mailmapSymlink", "receive.fsck.missingAuthor",
    "receive.fsck.missingCommitter", "receive.fsck.missingEmail", "receive.fsck.missingNameBeforeEmail",
    "receive.fsck.missingObject", "receive.fsck.missingSpaceBeforeDate", "receive.fsck.missingSpaceBeforeEmail",
    "receive.fsck.missingTag", "receive.fsck.missingTagEntry", "receive.fsck.missingTaggerEntry",
    "receive.fsck.missingTree", "receive.fsck.missingType", "receive.fsck.missingTypeEntry",
    "receive.fsck.multipleAuthors", "receive.fsck.nulInCommit", "receive.fsck.nulInHeader", "receive.fsck.nullSha1",
    "receive.fsck.skipList", "receive.fsck.treeNotSorted", "receive.fsck.unknownType",
    "receive.fsck.unterminatedHeader", "receive.fsck.zeroPaddedDate", "receive.fsck.zeroPaddedFilemode",
    "receive.fsckObjects", "receive.hideRefs", "receive.keepAlive", "receive.maxInputSize", "receive.procReceiveRefs",
    "receive.shallowUpdate", "receive.unpackLimit", "receive.updateServerInfo", "remote.<name>.fetch",
    "remote.<name>.mirror", "remote.<name>.partialclonefilter", "remote.<name>.promisor",
    "remote.<name>.proxyAuthMethod", "remote.<name>.prune", "remote.<name>.pruneTags", "remote.<name>.push",
    "remote.<name>.skipDefaultUpdate", "remote.<name>.skipFetchAll", "remote.<name>.tagOpt", "remote.lfsdefault",
    "remote.lfspushdefault", "remote.pushDefault", "remotes.<group>", "repack.cruftDepth", "repack.cruftThreads",
    "repack.cruftWindow", "repack.cruftWindowMemory", "repack.packKeptObjects", "repack.updateServerInfo",
    "repack.useDeltaBaseOffset", "repack.useDeltaIslands", "repack.writeBitmaps", "rerere.autoUpdate",
    "rerere.enabled", "revert.reference", "safe.bareRepository", "safe.directory", "sendemail.<identity>.*",
    "sendemail.aliasFileType", "sendemail.aliasesFile", "sendemail.annotate", "sendemail.bcc", "sendemail.cc",
    "sendemail.chainReplyTo", "sendemail.confirm", "sendemail.envelopeSender", "sendemail.forbidSendmailVariables",
    "sendemail.from", "sendemail.identity", "sendemail.multiEdit", "sendemail.signedoffbycc",
    "sendemail.smtpBatchSize", "sendemail.smtpDomain", "sendemail.smtpEncryption", "sendemail.smtpPass",
    "sendemail.smtpReloginDelay", "sendemail.smtpServerOption", "sendemail.smtpServerPort", "sendemail.smtpUser",
    "sendemail.smtpsslcertpath", "sendemail.suppressFrom", "sendemail.suppresscc", "sendemail.thread", "sendemail.to",
    "sendemail.transferEncoding", "sendemail.validate", "sendemail.xmailer", "showBranch.default",
    "sparse.expectFilesOutsideOfPatterns", "splitIndex.maxPercentChange", "splitIndex.sharedIndexExpire",
    "stash.showIncludeUntracked", "stash.showPatch", "stash.showStat", "status.aheadBehind", "status.branch",
    "status.displayCommentPrefix", "status.relativePaths", "status.renameLimit", "status.renames", "status.short",
    "status.showStash", "status.showUntrackedFiles", "status.submoduleSummary", "submodule.<name>.active",
    "submodule.<name>.branch", "submodule.<name>.fetchRecurseSubmodules", "submodule.<name>.ignore",
    "submodule.active", "submodule.alternateErrorStrategy", "submodule.alternateLocation", "submodule.fetchJobs",
    "submodule.propagateBranches", "submodule.recurse", "tag.forceSignAnnotated", "tag.gpgSign", "tag.sort",
    "tar.umask", "trace2.configParams", "trace2.destinationDebug", "trace2.envVars", "trace2.eventBrief",
    "trace2.eventNesting", "trace2.eventTarget", "trace2.maxFiles", "trace2.normalBrief", "trace2.normalTarget",
    "trace2.perfBrief", "trace2.perfTarget", "transfer.advertiseSID", "transfer.credentialsInUrl",
    "transfer.fsckObjects", "transfer.hideRefs", "transfer.unpackLimit", "uploadarchive.allowUnreachable",
    "uploadpack.allowAnySHA1InWant", "uploadpack.allowFilter", "uploadpack.allowReachableSHA1InWant",
    "uploadpack.allowRefInWant", "uploadpack.allowTipSHA1InWant", "uploadpack.hideRefs", "uploadpack.keepAlive",
    "uploadpackfilter.<filter>.allow", "uploadpackfilter.allow", "uploadpackfilter.tree.maxDepth", "user.email",
    "user.name", "user.signingKey", "user.useConfigOnly", "versionsort.suffix", "worktree.guessRemote",
});

// These are the values git accepts for gpg.format, and also the names that can stand for the
// placeholder in "gpg.<format>.program". That pattern is fine for recognising a key, but git needs
// a concrete name to set one, such as gpg.x509.program. gpg.program is git's older name for
// gpg.openpgp.program, so it does not cover the other two formats. A format added here needs no
// change to the matcher or to the pattern.
constexpr auto signature_formats = std::to_array<std::string_view>({"openpgp", "x509", "ssh"});
// Names that can take the place of <name> in "protocol.<name>.allow". In git a policy for a named
// protocol wins over the general protocol.allow, so a general "never" does not reach a protocol
// for which the repository's own configuration sets a policy. The "ext" transport matters most
// here, as its address is itself a command to run. As with the signature formats, the pattern
// recognises such a key but cannot be handed to git in place of a real name.
constexpr auto protocols = std::to_array<std::string_view>({"file", "git", "ssh", "http", "https", "ext", "fd"});

// Equality without regard to letter case. git ignores case in section and variable names and
// prints them in lower case when it lists a configuration, while the tables keep the documented
// spelling, so "core.hooksPath" has to equal "core.hookspath". Two empty texts are equal.
bool same_letters(std::string_view a, std::string_view b) {
    // The loop below indexes both texts by the length of `a`, so different lengths must be turned
    // away first, or b[i] could run past its end.
    if (a.size() != b.size()) return false;
    // The cast to unsigned char is needed because a char may be negative for bytes above 127, as
    // in a UTF-8 branch name, and std::tolower has undefined behaviour for negative values other
    // than EOF. Comparison goes byte by byte, so in the default "C" locale just A to Z are folded
    // and other bytes must be identical.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

// Matches from the pattern's first part on: "<x>" takes one or more characters
// (a subsection may hold dots), "*" all that is left (at least one character).
bool matches_from(std::string_view pattern, std::string_view key) {
    // The pattern is used up, so the key must be too. This makes a match cover the whole key and
    // not just its beginning: "core.editor" against "core.editorial" arrives here with "ial" left
    // over and fails.
    if (pattern.empty()) return key.empty();
    // Reached when "*" is all that remains of the pattern. "alias.*" accepts "alias.co", where
    // "co" is left, and refuses "alias.", where nothing is. Dots are accepted as well, so
    // "credential.<url>.*" takes whatever follows the subsection. The test has to come before the
    // literal step below, which would find the "*" at position 0 and cut nothing off.
    if (pattern == "*") return !key.empty();
    // The word between the brackets is for the reader and is not compared: "<url>", "<name>" and
    // "<driver>" behave alike.
    if (pattern.front() == '<') {
        std::size_t close = pattern.find('>');
        // A "<" that is not closed matches no key. Without this test npos + 1 would wrap round to
        // 0, and `rest` would be the whole pattern again instead of the part after the
        // placeholder.
        if (close == std::string_view::npos) return false;
        std::string_view rest = pattern.substr(close + 1);
        // Tries the shortest subsection first and lengthens it until the rest fits, because the
        // dot that ends it cannot be known beforehand. For "branch.<name>.merge" and
        // "branch.v1.2.merge" the lengths 1 to 3 fail, and 4 takes "v1.2" and leaves ".merge".
        // Starting at 1 keeps an empty name from matching. Going up to the full key length lets a
        // placeholder end a pattern: "pager.<cmd>" against "pager.log" succeeds at 3, when both
        // sides are empty. An empty key skips the loop.
        for (std::size_t taken = 1; taken <= key.size(); ++taken)
            if (matches_from(rest, key.substr(taken))) return true;
        // No length fitted. The placeholder branch must end here, since falling through would
        // treat the "<" as the start of a literal of length 0.
        return false;
    }
    // Plain text runs up to the next placeholder or "*", so "remote.<name>.url" gives 7, the
    // length of "remote.". The cases above have already dealt with an empty pattern, a lone "*"
    // and a leading "<". In the patterns of both tables the literal is therefore at least one
    // character long, and that is what makes the recursion end.
    std::size_t literal = pattern.find_first_of("<*");
    // Without a placeholder the rest of the pattern is all literal. npos cannot be kept as the
    // length, because pattern.substr(npos) below would throw std::out_of_range, while
    // substr(size()) is allowed and gives the empty pattern that ends the recursion.
    if (literal == std::string_view::npos) literal = pattern.size();
    // Past this line the key is known to hold at least `literal` characters, which
    // key.substr(literal) relies on, since substr throws when it starts beyond the end.
    // "core.page" against "core.pager" stops here with 9 characters against 10.
    if (key.size() < literal || !same_letters(pattern.substr(0, literal), key.substr(0, literal))) return false;
    // Both sides drop the same number of characters, so they stay aligned. For
    // "gpg.<format>.program" and "gpg.x509.program" the first step removes "gpg.", the placeholder
    // then takes "x509", and ".program" equals ".program", which leaves both empty and gives a
    // match.
    return matches_from(pattern.substr(literal), key.substr(literal));
}

}  // namespace

// The span refers to the constant table itself and copies nothing. The table has static storage
// and is built at compile time, so the view stays valid for the whole run and can be asked for
// even while other static objects are being initialised. Order matters to whoever searches it,
// since program_setting_for takes the first entry that fits.
std::span<const ProgramSetting> program_settings() { return programs; }
// Many entries are patterns, so comparing a real key for equality would miss them:
// "branch.main.merge" is covered by "branch.<name>.merge" through setting_matches. Nor can an
// entry be assumed to have the form of a key with a section and a dot, because the first one is a
// sentence. Finding a key here does not consult the program table.
std::span<const std::string_view> inert_settings() { return inert; }
// Bare names without the "gpg." prefix or the ".program" suffix, so a caller that builds a key has
// to add both.
std::span<const std::string_view> known_signature_formats() { return signature_formats; }
// Bare names here too: "ssh" stands for the key protocol.ssh.allow. They are protocol names as git
// uses them, without a colon or slashes.
std::span<const std::string_view> known_protocols() { return protocols; }

// The pattern comes first and the key second. Both are string views, so swapped arguments would
// compile, but "<" and "*" have a meaning just in the pattern. A "*" must be the last character of
// its pattern, as it is throughout the tables, because the matcher handles it when nothing
// follows. Letter case is ignored in all literal text, including a literal subsection, so
// "gpg.SSH.defaultKeyCommand" fits the "gpg.ssh.defaultKeyCommand" entry although git tells
// subsections apart by case.
bool setting_matches(std::string_view pattern, std::string_view key) { return matches_from(pattern, key); }

// Scans the table from the top and returns the first entry whose pattern fits the key.
// "credential.helper" passes over "credential.<url>.*", since no second dot follows the text taken
// for <url>, and stops at its own entry. A key can fit more than one pattern, so placing a broad
// pattern above a narrow one changes which entry is returned. The pointer leads into the constant
// table: it stays valid for the whole run and must not be freed.
const ProgramSetting* program_setting_for(std::string_view key) {
    // The loop variable has to be a reference. With a copy, &setting would be the address of a
    // local object that is gone once the function returns.
    for (const auto& setting : programs)
        if (setting_matches(setting.pattern, key)) return &setting;
    // The key fits no entry of the program table. That alone does not show it to be inert:
    // "core.bare", which inert_settings lists, ends here, and so does a key that neither table
    // knows. A caller that must tell these apart has to check the second table as well.
    return nullptr;
}

}  // namespace quorvane::git
