// An S3-compatible server that checks SigV4 signatures, for the uploader's tests:
// node s3_server.js PORT DIRECTORY BUCKET ACCESS_KEY SECRET. Listens on 127.0.0.1 only, with
// one bucket and one key pair (the built-in dummy key is revoked).
'use strict';
const S3rver = require('@20minutes/s3rver');
const AWSAccount = require('@20minutes/s3rver/lib/models/account');

const [port, directory, bucket, accessKey, secret] = process.argv.slice(2);
AWSAccount.DUMMY_ACCOUNT.revokeAccessKey('S3RVER');
AWSAccount.DUMMY_ACCOUNT.createKeyPair(accessKey, secret);
new S3rver({
  address: '127.0.0.1',
  port: Number(port),
  directory,
  silent: true,
  vhostBuckets: false,
  configureBuckets: [{ name: bucket, configs: [] }],
})
  .run()
  .then(() => console.log('ready'))
  .catch((e) => {
    console.error(e);
    process.exit(1);
  });
