// The OpenID provider of the sign-in tests: the real `oidc-provider` package on 127.0.0.1 with the
// game registered as a public native client ("orvane", PKCE, loopback redirects on any port, the
// device flow) and one test account. A browser's part is played by the test: the login and consent
// interaction finish at once for the test account (or refuse, after POST /test/deny), so following
// the redirects with an HTTP client signs in.
//
//   node provider.mjs [--port N] [--access-ttl S] [--refresh-ttl S] [--device-ttl S]
//                     [--jwt-access-tokens] [--redirect-uri URI]...
//
// Prints one line "READY <issuer>" on stdout once it listens; stops on SIGTERM or when stdin closes.
import { generateKeyPairSync } from 'node:crypto';
import http from 'node:http';
import Provider from 'oidc-provider';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const options = (name) => args.flatMap((a, i) => (a === name && i + 1 < args.length ? [args[i + 1]] : []));

const port = Number(option('--port', '0'));
const accessTtl = Number(option('--access-ttl', '3600'));
const refreshTtl = Number(option('--refresh-ttl', String(14 * 24 * 3600)));
const deviceTtl = Number(option('--device-ttl', '600'));
const jwtAccessTokens = args.includes('--jwt-access-tokens');
const redirectUris = options('--redirect-uri');
if (redirectUris.length === 0) redirectUris.push('http://127.0.0.1/callback');

export const testAccount = {
  sub: 'orvane-test-player',
  name: 'Test Player',
  preferred_username: 'testplayer',
  email: 'test.player@example.test',
  zoneinfo: 'Europe/Paris',
  locale: 'fr-FR',
};

const { privateKey } = generateKeyPairSync('rsa', { modulusLength: 2048 });
const signingKey = { ...privateKey.export({ format: 'jwk' }), kid: 'orvane-test', use: 'sig', alg: 'RS256' };
const resource = 'urn:orvane:test:api';
const scopes = ['openid', 'profile', 'email', 'offline_access'];

let denyNext = false;
const server = http.createServer();
let provider;

const configuration = {
  clients: [{
    client_id: 'orvane',
    application_type: 'native',
    token_endpoint_auth_method: 'none',
    redirect_uris: redirectUris,
    grant_types: ['authorization_code', 'refresh_token', 'urn:ietf:params:oauth:grant-type:device_code'],
    response_types: ['code'],
  }],
  jwks: { keys: [signingKey] },
  scopes,
  claims: {
    openid: ['sub'],
    profile: ['name', 'preferred_username', 'zoneinfo', 'locale'],
    email: ['email'],
  },
  findAccount: async (_ctx, sub) => (sub === testAccount.sub
    ? { accountId: sub, claims: async () => ({ ...testAccount }) }
    : undefined),
  interactions: { url: (_ctx, interaction) => `/interaction/${interaction.uid}` },
  features: {
    devInteractions: { enabled: false },
    deviceFlow: { enabled: true },
    revocation: { enabled: true },
    resourceIndicators: {
      enabled: jwtAccessTokens,
      defaultResource: () => resource,
      useGrantedResource: () => true,
      getResourceServerInfo: () => ({ scope: scopes.join(' '), accessTokenFormat: 'jwt', accessTokenTTL: accessTtl }),
    },
  },
  pkce: { required: () => true },
  // The game asks for offline_access without prompt=consent (which the provider would want before
  // it grants that scope); the service issues refresh tokens to the game all the same.
  issueRefreshToken: async (_ctx, client) => client.grantTypeAllowed('refresh_token'),
  rotateRefreshToken: true,
  ttl: {
    AccessToken: accessTtl,
    RefreshToken: refreshTtl,
    DeviceCode: deviceTtl,
    Grant: refreshTtl,
    Interaction: 600,
    Session: refreshTtl,
    IdToken: accessTtl,
    AuthorizationCode: 60,
  },
  cookies: { keys: ['orvane-test-cookie-key'] },
  renderError: async (ctx, out) => {
    ctx.type = 'html';
    ctx.body = `<!DOCTYPE html><title>error</title><p id="error">${out.error}</p><p id="description">${out.error_description ?? ''}</p>`;
  },
};

// Finishes the pending login or consent for the test account (or refuses it once after /test/deny).
async function interaction(req, res) {
  const details = await provider.interactionDetails(req, res);
  if (denyNext) {
    denyNext = false;
    await provider.interactionFinished(req, res, {
      error: 'access_denied', error_description: 'The player refused the sign-in.',
    }, { mergeWithLastSubmission: false });
    return;
  }
  if (details.prompt.name === 'login') {
    await provider.interactionFinished(req, res, { login: { accountId: testAccount.sub } });
    return;
  }
  const grant = details.grantId
    ? await provider.Grant.find(details.grantId)
    : new provider.Grant({ accountId: details.session.accountId, clientId: details.params.client_id });
  const missing = details.prompt.details;
  if (missing.missingOIDCScope) grant.addOIDCScope(missing.missingOIDCScope.join(' '));
  if (missing.missingOIDCClaims) grant.addOIDCClaims(missing.missingOIDCClaims);
  for (const [indicator, wanted] of Object.entries(missing.missingResourceScopes ?? {}))
    grant.addResourceScope(indicator, wanted.join(' '));
  const grantId = await grant.save();
  await provider.interactionFinished(req, res, { consent: { grantId } });
}

server.listen(port, '127.0.0.1', () => {
  const issuer = `http://127.0.0.1:${server.address().port}`;
  provider = new Provider(issuer, configuration);
  provider.on('server_error', (_ctx, error) => console.error('provider error:', error));
  const callback = provider.callback();
  server.on('request', (req, res) => {
    const path = new URL(req.url, issuer).pathname;
    if (req.method === 'POST' && path === '/test/deny') {
      denyNext = true;
      res.writeHead(204).end();
      return;
    }
    if (req.method === 'GET' && path.startsWith('/interaction/')) {
      interaction(req, res).catch((error) => {
        res.writeHead(500, { 'content-type': 'text/plain' }).end(String(error));
      });
      return;
    }
    callback(req, res);
  });
  process.stdout.write(`READY ${issuer}\n`);
});

const stop = () => server.close(() => process.exit(0));
process.on('SIGTERM', stop);
process.on('SIGINT', stop);
process.stdin.on('end', stop);
process.stdin.resume();
